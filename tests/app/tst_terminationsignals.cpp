// SIGTERM and SIGINT become a request in the event loop instead of ending the process; once
// the watcher is gone the signals have their default meaning again.

#include "app/terminationsignals.h"

#include <QSignalSpy>
#include <QTest>
#include <csignal>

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
        ::raise(SIGINT);
        // Nothing happens inside the handler; the requests come from the event loop.
        QCOMPARE(requests.count(), 0);
        QTRY_COMPARE(requests.count(), 2);
        QCOMPARE(requests.at(0).at(0).toInt(), SIGTERM);
        QCOMPARE(requests.at(1).at(0).toInt(), SIGINT);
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
        TerminationSignals again;
        QVERIFY(again.isInstalled());
    }
};

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
