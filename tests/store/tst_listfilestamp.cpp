// What a stamp of the list file says of the file later: with the hash, only other bytes count;
// without it (a store that never saves), any other identity counts as other bytes, never as
// the same file.

#include "store/listfilestamp.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <fcntl.h>
#include <utime.h>

// QTest keeps data-table cells by meta-type, so both enums are declared to it before they serve as
// columns and in QFETCH.
Q_DECLARE_METATYPE(ListFileStamp::Contents)
Q_DECLARE_METATYPE(ListFileStamp::Disk)

class TestListFileStamp : public QObject
{
    Q_OBJECT

    static bool write(const QString& path, const QByteArray& bytes)
    {
        // Truncate empties an existing file in place instead of replacing it. The destructor of f
        // closes the file, so the bytes are written out before the caller looks at the path.
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }

private Q_SLOTS:
    void comparesWithTheFileNow_data()
    {
        QTest::addColumn<ListFileStamp::Contents>("contents");
        QTest::addColumn<QString>("change");
        QTest::addColumn<ListFileStamp::Disk>("expected");
        using C = ListFileStamp::Contents;
        using D = ListFileStamp::Disk;
        // In each pair the first value is for a hashed stamp and the second for one with identity
        // only. "touched" is Same for the first, as the bytes still match, and Changed for the
        // second.
        const std::pair<const char*, std::pair<D, D>> changes[] = {
            {"none", {D::Same, D::Same}},
            {"touched", {D::Same, D::Changed}},
            {"same bytes by rename", {D::Same, D::Changed}},
            {"other bytes", {D::Changed, D::Changed}},
            {"other bytes, same size and times put back", {D::Changed, D::Changed}},
            {"removed", {D::Missing, D::Missing}},
        };
        for (const auto& [change, expected] : changes) {
            QTest::addRow("hashed, %s", change) << C::Hashed << QString(change) << expected.first;
            QTest::addRow("identity only, %s", change)
                << C::IdentityOnly << QString(change) << expected.second;
        }
    }

    void comparesWithTheFileNow()
    {
        QFETCH(ListFileStamp::Contents, contents);
        QFETCH(QString, change);
        QFETCH(ListFileStamp::Disk, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("list");
        const QByteArray bytes = "the list's bytes";
        QVERIFY(write(path, bytes));
        const auto before = ListFileStamp::identityOf(path);
        QVERIFY(before);
        const ListFileStamp stamp = ListFileStamp::of(path, bytes, before, contents);
        QCOMPARE(stamp.identity, before);
        QCOMPARE(stamp.hash.isEmpty(), contents == ListFileStamp::Contents::IdentityOnly);

        // Read before the change, so that the times can be moved from here or put back to exactly
        // these.
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        if (change == "touched") {
            const utimbuf later{st.st_atime + 10, st.st_mtime + 10};
            QCOMPARE(::utime(QFile::encodeName(path).constData(), &later), 0);
        } else if (change == "same bytes by rename") {
            // The rename puts a different file with equal bytes at the path, so only the hash can
            // tell that the content stayed.
            QVERIFY(write(dir.filePath("new"), bytes));
            QVERIFY(::rename(QFile::encodeName(dir.filePath("new")).constData(),
                             QFile::encodeName(path).constData()) == 0);
        } else if (change == "other bytes, same size and times put back") {
            // Rewritten in place, as a sync that keeps the times leaves it.
            QVERIFY(write(path, "THE LIST'S BYTES"));
            // Both texts are 16 bytes long and the access and modification times are restored, so
            // neither size nor mtime gives the rewrite away. The change time still moves, since
            // utimensat cannot set it back.
            const timespec times[2] = {st.st_atim, st.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        } else if (change == "other bytes") {
            QVERIFY(write(path, "someone else's bytes"));
        } else if (change == "removed") {
            QVERIFY(QFile::remove(path));
        }
        QCOMPARE(stamp.compare(), expected);
        // Asked for the bytes, it reads them and still says the same.
        QByteArray now;
        QCOMPARE(stamp.compare(&now), expected);
        // A removed file leaves no bytes to hold now against.
        if (expected != ListFileStamp::Disk::Missing) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(now, f.readAll());
        }
    }
};

QTEST_GUILESS_MAIN(TestListFileStamp)
#include "tst_listfilestamp.moc"
