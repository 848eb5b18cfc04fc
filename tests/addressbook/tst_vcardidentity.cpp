// How the address book tells its files apart while other programs replace them, on a file
// system that hands a freed inode number to the next new file at once (ext4, XFS).

#include "addressbook/vcardaddressbook.h"
#include "reusingdisk.h"
#include "vdirfixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString Active = QStringLiteral("harbordyne.Quillmere.active");

QByteArray cardOf(int person, int version)
{
    return VdirFixture::card("p" + QByteArray::number(person),
                             "Person" + QByteArray::number(person) + ";v" +
                                 QByteArray::number(version) + ";;;");
}

QString cardPath(const QString& folder, int person)
{
    return QStringLiteral("%1/p%2.vcf").arg(folder).arg(person);
}

// What vdirsyncer, khard and most editors do: a new file beside, renamed over the card.
bool replaceByRename(const QString& path, const QByteArray& bytes)
{
    const QByteArray tmp = QFile::encodeName(path + QStringLiteral(".tmp~"));
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return written && ::rename(tmp.constData(), QFile::encodeName(path).constData()) == 0;
}

bool writeInPlace(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Each person as "uid=last;first@file", in the book's order.
QStringList describe(const AddressBook& book)
{
    QStringList out;
    for (const ABPersonPtr& p : book.people())
        out << p->uniqueId() + u'=' + p->valueForProperty(kABLastNameProperty).toString() + u';' +
                   p->valueForProperty(kABFirstNameProperty).toString() + u'@' +
                   QFileInfo(book.fileForPerson(p->uniqueId())).fileName();
    return out;
}

// Waits until the book holds what a fresh read of its locations gives (the watcher reports
// after its quiet period); the last state either way.
QStringList settled(const VCardAddressBook& book, int milliseconds = 10000)
{
    QStringList expected;
    QDeadlineTimer deadline(milliseconds);
    do {
        QTest::qWait(100);
        expected = describe(VCardAddressBook(book.locations()));
    } while (describe(book) != expected && !deadline.hasExpired());
    return expected;
}

quint64 inodeOf(const QString& path)
{
    return quint64(VdirFixture::statOf(path).st_ino);
}

} // namespace

class TestVCardIdentity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each new file takes the inode number the last replace freed, which the book still had
    // for another card file not read again yet: none of them is taken for a second path.
    void replacedFilesAreNotTakenForOthers()
    {
        QString why;
        const auto disk = ReusingDisk::make(&why);
        if (!disk)
            QSKIP(qPrintable(why));
        qInfo("on %s", qPrintable(disk->kind()));
        constexpr int People = 20;
        for (int i = 0; i < People; ++i)
            QVERIFY(writeInPlace(cardPath(disk->path(), i), cardOf(i, 0)));
        // A second name of one file counts once, before and after.
        QVERIFY(
            ::link(QFile::encodeName(cardPath(disk->path(), 0)).constData(),
                   QFile::encodeName(disk->path() + QStringLiteral("/zz-link.vcf")).constData()) ==
            0);
        VCardAddressBook book({disk->path()});
        book.setQuietPeriod(50);
        QCOMPARE(book.people().size(), People);

        QSignalSpy changed(&book, &AddressBook::changedExternally);
        QHash<quint64, int> before;
        for (int i = 0; i < People; ++i)
            before.insert(inodeOf(cardPath(disk->path(), i)), i);
        int reused = 0;
        for (int i = 1; i < People; ++i) {
            QVERIFY(replaceByRename(cardPath(disk->path(), i), cardOf(i, 1)));
            reused += before.value(inodeOf(cardPath(disk->path(), i)), i) != i;
        }
        qInfo("%d of %d new files got a number the book had for another file", reused, People - 1);
        QVERIFY(reused > 0);
        QVERIFY(changed.wait(5000));
        const QStringList expected = settled(book);
        QCOMPARE(expected.size(), People);
        QCOMPARE(describe(book), expected);
        for (int i = 1; i < People; ++i)
            QCOMPARE(book.recordForUniqueId(QStringLiteral("p%1").arg(i))
                         ->valueForProperty(kABFirstNameProperty)
                         .toString(),
                     QStringLiteral("v1"));
    }

    // Another program replaces, rewrites and renames cards for a while as the book follows:
    // every person is there afterwards, as a fresh read gives them.
    void aStormOfReplacesLosesNobody()
    {
        QString why;
        const auto disk = ReusingDisk::make(&why);
        if (!disk)
            QSKIP(qPrintable(why));
        constexpr int People = 300;
        for (int i = 0; i < People; ++i)
            QVERIFY(writeInPlace(cardPath(disk->path(), i), cardOf(i, 0)));
        VCardAddressBook book({disk->path()});
        book.setQuietPeriod(30);
        QCOMPARE(book.people().size(), People);

        const int seconds = qEnvironmentVariableIntValue("QM_STORM_SECONDS");
        const int lasting = (seconds > 0 ? seconds : 3) * 1000;
        std::atomic<bool> done{false};
        std::vector<int> version(People, 0);
        int changes = 0;
        std::thread storm([&] {
            QRandomGenerator random(19);
            QDeadlineTimer deadline(lasting);
            while (!deadline.hasExpired()) {
                const int i = int(random.bounded(People));
                const QString path = cardPath(disk->path(), i);
                const int how = int(random.bounded(10));
                ++version[size_t(i)];
                ++changes;
                if (how < 7) {
                    replaceByRename(path, cardOf(i, version[size_t(i)]));
                } else if (how < 9) {
                    writeInPlace(path, cardOf(i, version[size_t(i)]));
                } else {
                    // Away under another name that is no card, and back.
                    const QString away = path + QStringLiteral(".bak");
                    QFile::rename(path, away);
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    replaceByRename(away, cardOf(i, version[size_t(i)]));
                    QFile::rename(away, path);
                }
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
            done = true;
        });
        int mostLost = 0;
        while (!done) {
            QTest::qWait(50);
            mostLost = std::max(mostLost, People - int(book.people().size()));
        }
        storm.join();
        qInfo("%d changes; at most %d of %d people missing for a moment during the storm", changes,
              mostLost, People);
        const QStringList expected = settled(book);
        QCOMPARE(expected.size(), People);
        QCOMPARE(describe(book), expected);
        for (int i = 0; i < People; ++i)
            QCOMPARE(book.recordForUniqueId(QStringLiteral("p%1").arg(i))
                         ->valueForProperty(kABFirstNameProperty)
                         .toString(),
                     QStringLiteral("v%1").arg(version[size_t(i)]));
    }

    // A card file that moves (renamed in its folder, or its collection renamed) is the same
    // people: the same objects, with the changes not saved yet, which the next save writes
    // into the file at its new path.
    void aMovedFileKeepsItsPeopleAndChanges_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("renamed in its folder") << "root/friends/a.vcf"
                                               << "root/friends/b.vcf";
        QTest::newRow("its collection renamed") << "root/friends"
                                                << "root/family";
        QTest::newRow("over another card file") << "root/friends/a.vcf"
                                                << "root/friends/c.vcf";
    }

    void aMovedFileKeepsItsPeopleAndChanges()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        VdirFixture dir;
        dir.write("root/friends/a.vcf", VdirFixture::card("a", "Alpha;;;;"));
        dir.write("root/friends/c.vcf", VdirFixture::card("c", "Gamma;;;;"));
        VCardAddressBook book({dir.path("root")});
        book.setQuietPeriod(50);
        const ABPersonPtr alpha = book.recordForUniqueId("a");
        QVERIFY(alpha->setValue(qint64(0), Active));
        QSignalSpy changed(&book, &AddressBook::changedExternally);
        QVERIFY(::rename(QFile::encodeName(dir.path(from)).constData(),
                         QFile::encodeName(dir.path(to)).constData()) == 0);
        QVERIFY(changed.wait(3000));
        settled(book);

        QCOMPARE(book.recordForUniqueId("a"), alpha);
        QVERIFY(book.hasUnsavedChanges());
        QCOMPARE(alpha->valueForProperty(Active), QVariant(qint64(0)));
        const QString file = book.fileForPerson("a");
        QVERIFY(file.startsWith(dir.path(to)));
        QVERIFY(book.save());
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("X-QUILLMERE-ACTIVE:0"));
    }

    // A card file with a second name (a hard link) is read once; a program that rewrites it
    // through the second name is seen too, though its events name only that one.
    void aChangeThroughASecondNameIsSeen()
    {
        VdirFixture dir;
        const QString first = dir.write("a.vcf", VdirFixture::card("a", "Before;;;;"));
        QVERIFY(::link(QFile::encodeName(first).constData(),
                       QFile::encodeName(dir.path("b.vcf")).constData()) == 0);
        VCardAddressBook book({dir.path()});
        book.setQuietPeriod(50);
        QCOMPARE(book.people().size(), 1);
        QSignalSpy changed(&book, &AddressBook::changedExternally);
        QVERIFY(book.reload({dir.path("b.vcf")}, false, {dir.path("b.vcf")}) == false);
        QVERIFY(writeInPlace(dir.path("b.vcf"), VdirFixture::card("a", "After;;;;")));
        QVERIFY(changed.wait(3000));
        QCOMPARE(book.people().size(), 1);
        QCOMPARE(book.recordForUniqueId("a")->valueForProperty(kABLastNameProperty).toString(),
                 QStringLiteral("After"));
    }

    // A file put in place by a rename is read again even when it has the very stamp of the
    // file read before (the same inode number, size and times: times in whole seconds, the
    // modification time set back); its events say it was replaced.
    void aFileReplacedByRenameIsAlwaysReadAgain()
    {
        QString why;
        const auto disk = ReusingDisk::make(&why, false);
        if (!disk)
            QSKIP(qPrintable(why));
        const QString path = disk->path() + QStringLiteral("/a.vcf");
        const QString spare = disk->path() + QStringLiteral("/spare");
        // Made in the same second as the replaces below, which may take a few tries.
        for (int attempt = 0; attempt < 5; ++attempt) {
            QFile::remove(path);
            QFile::remove(spare);
            QVERIFY(writeInPlace(spare, "x"));
            QVERIFY(writeInPlace(path, VdirFixture::card("a", "Before;;;;")));
            const struct stat first = VdirFixture::statOf(path);
            VCardAddressBook book({disk->path()});
            book.setQuietPeriod(50);
            QSignalSpy changed(&book, &AddressBook::changedExternally);
            // The first replace frees the card's inode, which the second one gets back.
            QVERIFY(replaceByRename(path, VdirFixture::card("a", "Intermediate;;;;")));
            QVERIFY(replaceByRename(path, VdirFixture::card("a", "After;;;;;")));
            const struct timespec times[2] = {first.st_atim, first.st_mtim};
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
            const struct stat now = VdirFixture::statOf(path);
            if (now.st_ino != first.st_ino || now.st_size != first.st_size ||
                now.st_ctim.tv_sec != first.st_ctim.tv_sec) {
                QTest::qWait(100);
                continue;
            }
            QVERIFY(changed.wait(3000));
            QCOMPARE(book.recordForUniqueId("a")->valueForProperty(kABLastNameProperty).toString(),
                     QStringLiteral("After"));
            return;
        }
        QSKIP("the second replace never got the first file's inode number and second");
    }
};

QTEST_GUILESS_MAIN(TestVCardIdentity)
#include "tst_vcardidentity.moc"
