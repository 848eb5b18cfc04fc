// Address-book locations on real folders: what cannot be read is named, what is not there yet
// is waited for, nested collections are read without going round a link loop, and the watcher
// keeps following folders that are removed and made again.

#include "addressbook/vcardaddressbook.h"
#include "testenvironment.h"
#include "vdirfixture.h"

#include <QSignalSpy>
#include <QTest>
#include <unistd.h>

namespace {

QStringList lastNames(const AddressBook& book)
{
    QStringList names;
    for (const ABPersonPtr& p : book.people())
        names << p->valueForProperty(kABLastNameProperty).toString();
    return names;
}

void chmodPath(const QString& path, int mode)
{
    ::chmod(QFile::encodeName(path).constData(), mode_t(mode));
}

} // namespace

class TestVCardSourceProblems : public QObject
{
    Q_OBJECT

    bool m_permissionsApply = false;

private Q_SLOTS:
    void initTestCase() { m_permissionsApply = dropPermissionOverride(); }

    // Each location that exists but cannot be used is one problem, with the path and the
    // reason; the readable rest is read all the same, and a missing location says nothing.
    void unusableLocationsAreNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder that cannot be listed") << "unlistable" << "could not be listed: Permission denied";
        QTest::newRow("collection that cannot be listed") << "collection" << "could not be listed: Permission denied";
        QTest::newRow("card that cannot be opened") << "card" << "could not be opened: Permission denied";
        QTest::newRow("file where a folder should be") << "notdir" << "a part of the path is a file, not a folder";
        QTest::newRow("link to nowhere") << "dangling" << "is a link to something that does not exist";
    }

    void unusableLocationsAreNamed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const bool needsPermissions = kind == "unlistable" || kind == "collection" || kind == "card";
        if (needsPermissions && !m_permissionsApply)
            QSKIP("only root is available and its override of permissions could not be given up");
        VdirFixture dir;
        dir.write("good/a.vcf", VdirFixture::card("a", "Alpha;;;;"));
        QString location = dir.path("bad");
        QString named = location;
        if (kind == "unlistable") {
            dir.write("bad/b.vcf", VdirFixture::card("b", "Beta;;;;"));
            chmodPath(location, 0);
        } else if (kind == "collection") {
            dir.write("bad/work/b.vcf", VdirFixture::card("b", "Beta;;;;"));
            dir.write("bad/home/c.vcf", VdirFixture::card("c", "Gamma;;;;"));
            named = dir.path("bad/work");
            chmodPath(named, 0);
        } else if (kind == "card") {
            named = location = dir.write("bad.vcf", VdirFixture::card("b", "Beta;;;;"), 0);
        } else if (kind == "notdir") {
            dir.write("bad", "not a folder");
            named = location = dir.path("bad/contacts");
        } else if (kind == "dangling") {
            QVERIFY(::symlink("nowhere", QFile::encodeName(location).constData()) == 0);
        }
        VCardAddressBook book({dir.path("good"), location, dir.path("not-yet")});
        chmodPath(named, 0755);
        QStringList expectedNames{"Alpha"};
        if (kind == "collection")
            expectedNames << "Gamma";
        QCOMPARE(lastNames(book), expectedNames);
        QCOMPARE(book.readProblems(), QStringList{"'" + named + "': " + reason});
        QVERIFY(book.writeProblems().isEmpty());

        // Mended: the next reading finds it, and the problem is gone.
        QSignalSpy problems(&book, &AddressBook::problemsChanged);
        if (kind == "notdir" || kind == "dangling") {
            QFile::remove(dir.path("bad"));
            dir.write("bad/contacts/b.vcf", VdirFixture::card("b", "Beta;;;;"));
            dir.write("bad/b.vcf", VdirFixture::card("b", "Beta;;;;"));
        }
        QVERIFY(book.reload());
        QVERIFY(lastNames(book).contains("Beta"));
        QVERIFY(book.readProblems().isEmpty());
        QCOMPARE(problems.count(), 1);
    }

    // Collections within collections are read down to the depth limit; a link back up the
    // tree is followed once, not round and round.
    void nestedCollectionsAndLinkLoops()
    {
        VdirFixture dir;
        QString deep = "book";
        for (int level = 0; level <= VCardSources::MaximumDepth + 1; ++level) {
            dir.write(deep + "/c.vcf", VdirFixture::card("c" + QByteArray::number(level),
                                                         "L" + QByteArray::number(level) + ";;;;"));
            deep += "/sub";
        }
        QVERIFY(::symlink("..", QFile::encodeName(dir.path("book/sub/loop")).constData()) == 0);
        QVERIFY(::symlink(QFile::encodeName(dir.path("book")).constData(),
                          QFile::encodeName(dir.path("book/sub/sub/back")).constData()) == 0);
        LogCapture log;
        VCardAddressBook book({dir.path("book")});
        QStringList expected;
        for (int level = 0; level <= VCardSources::MaximumDepth; ++level)
            expected << "L" + QString::number(level);
        QCOMPARE(lastNames(book), expected);
        QVERIFY(book.readProblems().isEmpty());
    }

    // A collection that is removed and made again (a sync starting over) is followed after
    // its return, and so is a location that appears only after the start.
    void removedAndLateFoldersAreFollowed()
    {
        VdirFixture dir;
        dir.write("root/work/a.vcf", VdirFixture::card("a", "Alpha;;;;"));
        VCardAddressBook book({dir.path("root"), dir.path("later/synced/contacts")});
        book.setQuietPeriod(50);
        QSignalSpy changed(&book, &AddressBook::changedExternally);
        QCOMPARE(lastNames(book), QStringList{"Alpha"});

        // Once noticed before it comes back, once made again before anything was noticed
        // (then the list of folders to watch is the same as before, the folder a new one).
        for (int round = 0; round < 2; ++round) {
            QVERIFY(QDir(dir.path("root/work")).removeRecursively());
            if (round == 0) {
                QVERIFY(changed.wait(3000));
                QCOMPARE(lastNames(book), QStringList());
            }
            QVERIFY(QDir().mkpath(dir.path("root/work")));
            QTRY_COMPARE_WITH_TIMEOUT(lastNames(book), QStringList(), 3000);
            QTest::qWait(200);
            dir.write("root/work/a.vcf", VdirFixture::card("a", "Alpha;;;;"));
            QTRY_COMPARE_WITH_TIMEOUT(lastNames(book), QStringList{"Alpha"}, 3000);
            dir.write("root/work/b.vcf", VdirFixture::card("b", "Beta;;;;"));
            QTRY_COMPARE_WITH_TIMEOUT(lastNames(book), (QStringList{"Alpha", "Beta"}), 3000);
            QFile::remove(dir.path("root/work/b.vcf"));
            QTRY_COMPARE_WITH_TIMEOUT(lastNames(book), QStringList{"Alpha"}, 3000);
            changed.clear();
        }

        // The location appears a folder at a time, as a first sync makes it.
        QVERIFY(QDir().mkpath(dir.path("later")));
        QTest::qWait(150);
        QVERIFY(QDir().mkpath(dir.path("later/synced/contacts")));
        QTest::qWait(150);
        dir.write("later/synced/contacts/c.vcf", VdirFixture::card("c", "Gamma;;;;"));
        QTRY_COMPARE_WITH_TIMEOUT(lastNames(book), (QStringList{"Alpha", "Gamma"}), 3000);
        QVERIFY(changed.count() >= 1);
        dir.write("later/synced/contacts/d.vcf", VdirFixture::card("d", "Delta;;;;"));
        QTRY_COMPARE_WITH_TIMEOUT(lastNames(book), (QStringList{"Alpha", "Gamma", "Delta"}), 3000);

        // Removed as a whole, it is waited for again.
        QVERIFY(QDir(dir.path("later")).removeRecursively());
        QTRY_COMPARE_WITH_TIMEOUT(lastNames(book), QStringList{"Alpha"}, 3000);
        dir.write("later/synced/contacts/c.vcf", VdirFixture::card("c", "Gamma;;;;"));
        QTRY_COMPARE_WITH_TIMEOUT(lastNames(book), (QStringList{"Alpha", "Gamma"}), 3000);
        QVERIFY(book.readProblems().isEmpty());
    }

    // A change that cannot be written because the file went away is kept and reported; once
    // the file is back the next save writes it.
    void aFailedSaveKeepsTheChange()
    {
        VdirFixture dir;
        const QByteArray original = VdirFixture::card("a", "Alpha;;;;", {"BDAY:1980-05-06"});
        dir.write("book/a.vcf", original);
        VCardAddressBook book({dir.path("book")});
        const QString active = QStringLiteral("harbordyne.Quillmere.active");
        QVERIFY(book.recordForUniqueId("a")->setValue(qint64(0), active));
        QVERIFY(QFile::rename(dir.path("book/a.vcf"), dir.path("aside.vcf")));
        QSignalSpy problems(&book, &AddressBook::problemsChanged);
        QVERIFY(!book.save());
        QCOMPARE(problems.count(), 1);
        QCOMPARE(book.writeProblems().size(), 1);
        QVERIFY2(book.writeProblems().first().startsWith("'" + dir.path("book/a.vcf") + "': changes not written"),
                 qPrintable(book.writeProblems().first()));
        QVERIFY(book.hasUnsavedChanges());
        QCOMPARE(book.recordForUniqueId("a")->valueForProperty(active), QVariant(qint64(0)));

        QVERIFY(QFile::rename(dir.path("aside.vcf"), dir.path("book/a.vcf")));
        QVERIFY(book.save());
        QVERIFY(book.writeProblems().isEmpty());
        QCOMPARE(problems.count(), 2);
        QVERIFY(dir.read("book/a.vcf").contains("X-QUILLMERE-ACTIVE:0"));
    }
};

QTEST_GUILESS_MAIN(TestVCardSourceProblems)
#include "tst_vcardsourceproblems.moc"
