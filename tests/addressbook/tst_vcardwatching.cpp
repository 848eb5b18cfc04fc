#include "addressbook/folderwatcher.h"
#include "addressbook/vcardaddressbook.h"
#include "testenvironment.h"
#include "vdirfixture.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString Active = QStringLiteral("harbordyne.Quillmere.active");

QString lastName(const AddressBook& book, const QString& uid)
{
    const ABPersonPtr p = book.recordForUniqueId(uid);
    return p ? p->valueForProperty(kABLastNameProperty).toString() : QStringLiteral("<none>");
}

// What another program does: write elsewhere, then rename over the file.
void replace(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    QVERIFY(f.commit());
}

// Nothing arrives within the time: waits the whole time and counts.
int signalsWithin(QSignalSpy& spy, int milliseconds)
{
    spy.wait(milliseconds);
    return int(spy.count());
}

// The inotify instances this process holds.
int inotifyInstances()
{
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot))
        n += QFile::symLinkTarget(fd.filePath()).endsWith(QLatin1String("inotify"));
    return n;
}

} // namespace

class TestVCardWatching : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void outsideChangesAreReported()
    {
        VdirFixture dir;
        dir.write("book/a.vcf", VdirFixture::card("a", "Alpha;;;;"));
        VCardAddressBook book({dir.path("book")});
        book.setQuietPeriod(50);
        QSignalSpy changed(&book, &AddressBook::changedExternally);

        replace(dir.path("book/b.vcf"), VdirFixture::card("b", "Beta;;;;"));
        QVERIFY(changed.wait(3000));
        QCOMPARE(lastName(book, "b"), QStringLiteral("Beta"));

        changed.clear();
        {
            QFile f(dir.path("book/a.vcf"));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(VdirFixture::card("a", "Aleph;;;;"));
        }
        QVERIFY(changed.wait(3000));
        QCOMPARE(lastName(book, "a"), QStringLiteral("Aleph"));

        // Touched, not changed; and files that are no cards.
        changed.clear();
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(dir.path("book/a.vcf")).constData(),
                            nullptr, 0) == 0);
        dir.write("book/c.vcf.tmp", VdirFixture::card("c", "Gamma;;;;"));
        dir.write("book/displayname", "Friends");
        QCOMPARE(signalsWithin(changed, 500), 0);

        // Our own write is no outside change.
        QVERIFY(book.recordForUniqueId("a")->setValue(qint64(0), Active));
        QVERIFY(book.save());
        QCOMPARE(signalsWithin(changed, 600), 0);

        QVERIFY(QFile::remove(dir.path("book/b.vcf")));
        QVERIFY(changed.wait(3000));
        QCOMPARE(lastName(book, "b"), QStringLiteral("<none>"));
    }

    void aBurstIsOneReport()
    {
        VdirFixture dir;
        dir.write("root/friends/a.vcf", VdirFixture::card("a", "A;;;;"));
        VCardAddressBook book({dir.path("root")});
        book.setQuietPeriod(300);
        QSignalSpy changed(&book, &AddressBook::changedExternally);
        for (int i = 0; i < 20; ++i) {
            replace(dir.path(QStringLiteral("root/friends/n%1.vcf").arg(i)),
                    VdirFixture::card("n" + QByteArray::number(i), "N;;;;"));
            QTest::qWait(5);
        }
        QVERIFY(changed.wait(3000));
        QCOMPARE(signalsWithin(changed, 700), 1);
        QCOMPARE(book.people().size(), 21);

        // A new collection of a vdirsyncer root shows with its cards.
        changed.clear();
        QDir().mkpath(dir.path("root/work"));
        dir.write("root/work/w.vcf", VdirFixture::card("w", "Work;;;;"));
        QVERIFY(changed.wait(3000));
        if (lastName(book, "w") != u"Work")
            QVERIFY(changed.wait(3000));
        QCOMPARE(lastName(book, "w"), QStringLiteral("Work"));
    }

    // A reload reads the files named by the events and no others, and of those only what
    // changed: a file rewritten in place with its old size and modification time is seen by
    // its change time, which no program can set back.
    void onlyWhatChangedIsReadAgain()
    {
        VdirFixture dir;
        const QString a = dir.write("a.vcf", VdirFixture::card("a", "Aaaa;;;;"));
        const QString b = dir.write("b.vcf", VdirFixture::card("b", "Bbbb;;;;"));
        VCardAddressBook book({dir.path()});
        const ABPersonPtr personA = book.recordForUniqueId("a");
        const ABPersonPtr personB = book.recordForUniqueId("b");
        const struct stat before = VdirFixture::statOf(b);
        {
            QFile f(b);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write(VdirFixture::card("b", "Cccc;;;;"));
        }
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(b).constData(), times, 0) == 0);
        QVERIFY(book.reload({a}, false) == false);
        QVERIFY(book.reload({a}, false, {a}) == false); // read again, the same bytes
        QCOMPARE(lastName(book, "b"), QStringLiteral("Bbbb"));
        QVERIFY(book.reload({b}, false));
        QCOMPARE(lastName(book, "b"), QStringLiteral("Cccc"));
        QCOMPARE(book.recordForUniqueId("a"), personA);
        QCOMPARE(book.recordForUniqueId("b"), personB);
    }

    // A reload after a change updates only what the change touched, yet it must give what a
    // fresh read of the same folder gives: the same people in the same order, the same
    // identifiers (derived ones for missing and repeated UIDs included), each found again by
    // its identifier in its file; and the people of the files that did not change stay the
    // same objects.
    void aReloadGivesWhatAFreshReadGives_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        using V = VdirFixture;
        const QByteArray twoCards = V::card("b1", "Bone;;;;") + V::card("b2", "Btwo;;;;");
        QTest::newRow("one card's name") << "a.vcf" << V::card("a", "Changed;;;;");
        QTest::newRow("one of two cards")
            << "b.vcf" << QByteArray(V::card("b1", "Bone;;;;") + V::card("b2", "Changed;;;;"));
        QTest::newRow("a card without UID") << "c.vcf" << V::card("", "Changed;;;;");
        QTest::newRow("a card's UID") << "a.vcf" << V::card("a-new", "Aaaa;;;;");
        QTest::newRow("a UID another file has") << "a.vcf" << V::card("b2", "Aaaa;;;;");
        QTest::newRow("the repeated UID made unique") << "d.vcf" << V::card("d", "Dddd;;;;");
        QTest::newRow("a card added") << "b.vcf" << QByteArray(twoCards + V::card("b3", "B3;;;;"));
        QTest::newRow("a card removed") << "b.vcf" << V::card("b1", "Bone;;;;");
        QTest::newRow("cards swapped")
            << "b.vcf" << QByteArray(V::card("b2", "Btwo;;;;") + V::card("b1", "Bone;;;;"));
        QTest::newRow("one UID twice in one file")
            << "b.vcf" << QByteArray(V::card("b1", "Bone;;;;") + V::card("b1", "Again;;;;"));
    }

    void aReloadGivesWhatAFreshReadGives()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        VdirFixture dir;
        dir.write("a.vcf", VdirFixture::card("a", "Aaaa;;;;"));
        dir.write("b.vcf",
                  VdirFixture::card("b1", "Bone;;;;") + VdirFixture::card("b2", "Btwo;;;;"));
        dir.write("c.vcf", VdirFixture::card("", "Cccc;;;;"));
        dir.write("d.vcf", VdirFixture::card("a", "Repeated;;;;"));
        dir.write("e.vcf", VdirFixture::card("e", "Eeee;;;;"));
        VCardAddressBook book({dir.path()});
        const ABPersonPtr untouched = book.recordForUniqueId("e");
        QVERIFY(untouched);
        replace(dir.path(file), content);
        QVERIFY(book.reload({dir.path(file)}, false));

        const VCardAddressBook fresh({dir.path()});
        auto describe = [](const AddressBook& b) {
            QStringList out;
            for (const ABPersonPtr& p : b.people())
                out << p->uniqueId() + u'=' + p->valueForProperty(kABLastNameProperty).toString() +
                           u'@' + QFileInfo(b.fileForPerson(p->uniqueId())).fileName();
            return out;
        };
        QCOMPARE(describe(book), describe(fresh));
        for (const ABPersonPtr& p : book.people())
            QCOMPARE(book.recordForUniqueId(p->uniqueId()), p);
        QCOMPARE(book.recordForUniqueId("e"), untouched);
    }

    // A one-shot reader reads as before, holds no inotify instance and reports nothing.
    void watchingCanBeSwitchedOff()
    {
        VdirFixture dir;
        dir.write("book/a.vcf", VdirFixture::card("a", "Alpha;;;;"));
        const int before = inotifyInstances();
        {
            VCardAddressBook watching({dir.path("book")});
            QCOMPARE(inotifyInstances(), before + 1);
        }
        FolderWatcher::setWatchingEnabled(false);
        VCardAddressBook book({dir.path("book")});
        FolderWatcher::setWatchingEnabled(true);
        book.setQuietPeriod(50);
        QCOMPARE(inotifyInstances(), before);
        QCOMPARE(lastName(book, "a"), QStringLiteral("Alpha"));
        QSignalSpy changed(&book, &AddressBook::changedExternally);
        replace(dir.path("book/b.vcf"), VdirFixture::card("b", "Beta;;;;"));
        QCOMPARE(signalsWithin(changed, 400), 0);
        QVERIFY(book.reload());
        QCOMPARE(lastName(book, "b"), QStringLiteral("Beta"));
    }

    // The file changed after it was read: the change is made again on what it holds now.
    void changedBeforeTheSave()
    {
        VdirFixture dir;
        dir.write("a.vcf", VdirFixture::card("a", "Old;;;;", {"BDAY:1990-01-01"}));
        VCardAddressBook book({dir.path()});
        book.setQuietPeriod(60000);
        QSignalSpy changed(&book, &AddressBook::changedExternally);
        const ABPersonPtr a = book.recordForUniqueId("a");
        QVERIFY(a->setValue(qint64(1), Active));
        replace(dir.path("a.vcf"),
                VdirFixture::card("a", "New;;;;", {"BDAY:1990-01-01", "TEL:12345"}));
        QVERIFY(book.save());
        QCOMPARE(dir.read("a.vcf"),
                 VdirFixture::card("a", "New;;;;",
                                   {"BDAY:1990-01-01", "TEL:12345", "X-QUILLMERE-ACTIVE:1"}));
        QCOMPARE(lastName(book, "a"), QStringLiteral("New"));
        QCOMPARE(a->valueForProperty(Active), QVariant(qint64(1)));
        QVERIFY(changed.wait(1000));
        QCOMPARE(changed.count(), 1);

        // Gone from the file meanwhile: the change is given up, with a log line.
        QVERIFY(a->setValue(qint64(0), Active));
        replace(dir.path("a.vcf"), VdirFixture::card("someone-else", "Else;;;;"));
        LogCapture log;
        QVERIFY(!book.save());
        QVERIFY(log.contains(QStringLiteral("dropped")));
        QCOMPARE(dir.read("a.vcf"), VdirFixture::card("someone-else", "Else;;;;"));
    }
};

QTEST_GUILESS_MAIN(TestVCardWatching)
#include "tst_vcardwatching.moc"
