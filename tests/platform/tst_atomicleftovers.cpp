// What an interrupted save left beside a file goes at the next save of that file (or, for the
// list and the card files, at the next start): only files named as ours, of this user, regular,
// and unchanged for a minute; anything else there stays.

#include "platform/atomicfile.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file beside the target, its time set that many seconds back.
void leave(const QString& path, int secondsAgo)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("half a list");
    f.close();
    const timespec when{::time(nullptr) - secondsAgo, 0};
    const timespec times[2] = {when, when};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
}

} // namespace

class TestAtomicLeftovers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyOurOwnOldLeftoversGo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("secondsAgo");
        QTest::addColumn<bool>("removed");
        QTest::newRow("ours, two minutes old") << ".list.birthdays.Ab3dE9" << 120 << true;
        QTest::newRow("ours, a few seconds old") << ".list.birthdays.Ab3dE9" << 5 << false;
        QTest::newRow("another file's") << ".other.birthdays.Ab3dE9" << 120 << false;
        QTest::newRow("five characters") << ".list.birthdays.Ab3dE" << 120 << false;
        QTest::newRow("something after") << ".list.birthdays.Ab3dE9.bak" << 120 << false;
        QTest::newRow("not hidden") << "list.birthdays.Ab3dE9" << 120 << false;
        QTest::newRow("a character mkstemp never puts") << ".list.birthdays.Ab3d-9" << 120 << false;
    }
    void onlyOurOwnOldLeftoversGo()
    {
        QFETCH(QString, name);
        QFETCH(int, secondsAgo);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("list.birthdays"));
        leave(dir.filePath(name), secondsAgo);
        LogCapture log;
        QString why;
        QVERIFY2(AtomicFile::writeFile(target, "the list", &why), qPrintable(why));
        QCOMPARE(QFileInfo::exists(dir.filePath(name)), !removed);
        QCOMPARE(log.contains(name), removed);
        // Once per target and process: a later one is for the next start.
        leave(dir.filePath(name), 120);
        QVERIFY(AtomicFile::writeFile(target, "the list again", &why));
        QVERIFY(QFileInfo::exists(dir.filePath(name)));
    }

    // What is not a plain file of ours stays, whatever its name.
    void whatIsNotAPlainFileOfOursStays_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a symbolic link") << "link";
        QTest::newRow("another user's file") << "owner";
    }
    void whatIsNotAPlainFileOfOursStays()
    {
        QFETCH(QString, what);
        QTemporaryDir dir;
        const QString leftover = dir.filePath(QStringLiteral(".list.birthdays.Zz9yY8"));
        if (what == u"folder") {
            QVERIFY(QDir().mkdir(leftover));
        } else if (what == u"link") {
            leave(dir.filePath(QStringLiteral("elsewhere")), 120);
            QVERIFY(::symlink("elsewhere", QFile::encodeName(leftover).constData()) == 0);
        } else {
            if (::geteuid() != 0)
                QSKIP("another user's file can be made only as root");
            leave(leftover, 120);
            QVERIFY(::chown(QFile::encodeName(leftover).constData(), 65534, 65534) == 0);
        }
        QVERIFY(AtomicFile::removeLeftovers(dir.filePath(QStringLiteral("list.birthdays"))) == 0);
        QVERIFY(QFileInfo(leftover).exists() || QFileInfo(leftover).isSymLink());
    }
};

QTEST_GUILESS_MAIN(TestAtomicLeftovers)
#include "tst_atomicleftovers.moc"
