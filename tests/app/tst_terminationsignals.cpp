// SIGTERM, SIGHUP and SIGINT become a request in the event loop instead of ending the process;
// past the file size limit a write fails instead of the process ending; once the watcher is
// gone the signals have their default meaning again.

#include "app/terminationsignals.h"
#include "platform/atomicfile.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>

class TestTerminationSignals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signalsArriveAsRequests()
    {
        TerminationSignals watch;
        QVERIFY(watch.isInstalled());
        QSignalSpy requests(&watch, &TerminationSignals::terminationRequested);
        ::raise(SIGTERM);
        ::raise(SIGHUP); // the terminal was closed
        ::raise(SIGINT);
        // Nothing happens inside the handler; the requests come from the event loop.
        QCOMPARE(requests.count(), 0);
        QTRY_COMPARE(requests.count(), 3);
        QCOMPARE(requests.at(0).at(0).toInt(), SIGTERM);
        QCOMPARE(requests.at(1).at(0).toInt(), SIGHUP);
        QCOMPARE(requests.at(2).at(0).toInt(), SIGINT);
    }

    // A write past the limit fails with EFBIG, which a save reports like a full disk; the
    // signal the kernel sends then would have ended the process in the middle of the save.
    void aFileSizeLimitFailsTheWrite()
    {
        TerminationSignals watch;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.birthdays"));
        QVERIFY(AtomicFile::writeFile(path, "old", nullptr));
        rlimit before{};
        ::getrlimit(RLIMIT_FSIZE, &before);
        rlimit limit = before;
        limit.rlim_cur = 4096;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
        QString why;
        int error = 0;
        const bool written = AtomicFile::writeFile(path, QByteArray(10000, 'x'), &why, &error);
        ::setrlimit(RLIMIT_FSIZE, &before);
        QVERIFY(!written);
        QCOMPARE(error, EFBIG);
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void theDefaultIsBackAfterwards()
    {
        {
            TerminationSignals watch;
            // A second watcher in the same process takes nothing over.
            TerminationSignals second;
            QVERIFY(!second.isInstalled());
        }
        struct sigaction current = {};
        ::sigaction(SIGTERM, nullptr, &current);
        QVERIFY(current.sa_handler == SIG_DFL);
        ::sigaction(SIGHUP, nullptr, &current);
        QVERIFY(current.sa_handler == SIG_DFL);
        ::sigaction(SIGXFSZ, nullptr, &current);
        QVERIFY(current.sa_handler == SIG_DFL);
        TerminationSignals again;
        QVERIFY(again.isInstalled());
    }
};

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
