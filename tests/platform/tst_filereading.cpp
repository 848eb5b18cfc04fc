/*
 * Exercises FileReading::readRegularFile with files it must return whole and with paths it must
 * turn down. The refusal test is driven by rows, each naming a kind of path, the error code
 * expected and a word from the description; the test body sets up that path before reading it. All
 * tests share one temporary folder, so each kind uses its own name there, and "missing" relies on
 * nothing having been created under its name.
 */
#include "platform/filereading.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

class TestFileReading : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void readsARegularFileWhole()
    {
        const QString path = m_dir.filePath(QStringLiteral("list.birthdays"));
        QByteArray contents(300000, 'x');
        // A NUL as the first byte shows up a read that treats the contents as a C string, which
        // would come back empty.
        contents[0] = '\0';
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
        f.close();
        QMError error;
        const auto data = FileReading::readRegularFile(path, FileReading::ListFileLimit, &error);
        QVERIFY2(data, qPrintable(error.toString()));
        QCOMPARE(*data, contents);
        // The limit is inclusive: 300,000 bytes must pass a limit of 300,000.
        QVERIFY(FileReading::readRegularFile(path, contents.size(), &error));
    }

    void refusesAtOnceWhatIsNoRegularFileWithinTheLimit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << "missing" << qint64(260) << "no such file";
        QTest::newRow("folder") << "folder" << qint64(256) << "folder";
        QTest::newRow("named pipe") << "fifo" << qint64(256) << "named pipe";
        QTest::newRow("device") << "device" << qint64(256) << "device";
        QTest::newRow("too large") << "large" << qint64(263) << "larger than";
        QTest::newRow("unreadable") << "unreadable" << qint64(257) << "permission";
    }

    void refusesAtOnceWhatIsNoRegularFileWithinTheLimit()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, code);
        QFETCH(QString, why);
        QString path = m_dir.filePath(kind);
        qint64 limit = FileReading::ListFileLimit;
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("fifo")) {
            // Nobody opens the writing end, so a plain blocking open for reading would hang here
            // instead of failing.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            path = QStringLiteral("/dev/zero");
        } else if (kind == QLatin1String("large")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One byte over the limit of 1024, the nearest size that must fail.
            f.write(QByteArray(1025, 'x'));
            limit = 1024;
        } else if (kind == QLatin1String("unreadable")) {
            // Permission bits do not stop root, so the read would succeed and the row would fail.
            if (::geteuid() == 0)
                QSKIP("root reads every file");
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            QVERIFY(f.setPermissions(QFileDevice::WriteOwner));
        }
        QMError error;
        QVERIFY(!FileReading::readRegularFile(path, limit, &error));
        QCOMPARE(error.domain, QStringLiteral("NSCocoaErrorDomain"));
        QCOMPARE(error.code, code);
        QVERIFY2(error.localizedDescription.contains(why), qPrintable(error.localizedDescription));
    }
};

QTEST_GUILESS_MAIN(TestFileReading)
#include "tst_filereading.moc"
