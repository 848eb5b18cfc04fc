// The vCard book read through the card index: what a start from the index holds is what a
// parse of the files gives, whatever happened to the files or the index between two starts,
// and a save after such a start writes what a save after a parse writes.

#include "../formats/vcard/vcardtestfiles.h"
#include "addressbook/abtypes.h"
#include "addressbook/cardindex.h"
#include "addressbook/vcardaddressbook.h"
#include "formats/vcard/vcardfile.h"
#include "vdirfixture.h"

#include <QTest>
#include <QThread>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Every person as the windows and the save see them, in the book's order.
struct Snapshot
{
    QStringList lines;
    QList<ABValues> values;
};

QString describe(const ABValues& values)
{
    QStringList parts;
    for (const QString& property : values.properties())
        parts << property + u'=' + values.value(property).toString();
    return parts.join(u' ');
}

Snapshot snapshotOf(const VCardAddressBook& book)
{
    Snapshot s;
    for (const ABPersonPtr& person : book.people()) {
        const QString uid = person->uniqueId();
        s.lines << QStringList{uid, QFileInfo(book.fileForPerson(uid)).fileName(),
                               book.isLastingUniqueId(uid) ? QStringLiteral("lasting")
                                                           : QStringLiteral("derived"),
                               book.dateChangeRefusal(uid),
                               QString::fromLatin1(person->imageData().toBase64()),
                               describe(person->values())}
                       .join(u'|');
        s.values << person->values();
    }
    s.lines << book.readProblems();
    return s;
}

void compare(const Snapshot& actual, const Snapshot& expected)
{
    QCOMPARE(actual.lines, expected.lines);
    // The values once more by their own equality, which sees types a text hides.
    QCOMPARE(actual.values.size(), expected.values.size());
    for (qsizetype i = 0; i < actual.values.size(); ++i)
        QVERIFY2(actual.values[i] == expected.values[i], qPrintable(describe(actual.values[i])));
}

// A book that reads and writes the index once, as a desktop session would before it ends.
void makeIndex(const QString& folder, const QString& index)
{
    const VCardAddressBook book({folder}, index);
}

// Past the settle interval, so that what was just written counts as settled.
void settle()
{
    QThread::msleep(30);
}

bool isIndexable(const QByteArray& bytes)
{
    const VCardFile parsed = VCardFile::parse(bytes);
    if (parsed.cards().isEmpty() || !parsed.problems().isEmpty())
        return false;
    return std::all_of(parsed.cards().begin(), parsed.cards().end(),
                       [](const VCard& card) { return card.isWritable(); });
}

void setTimes(const QString& path, const struct stat& from)
{
    const timespec times[2] = {from.st_atim, from.st_mtim};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

enum class Change
{
    Nothing,
    Rewrite,
    SameSizeTimeBack,
    Rename,
    RenameOverAnother,
    ReplaceByFolder,
    Delete,
    Add,
    DamagedIndex,
    CutIndex,
    OlderIndex,
};

} // namespace

Q_DECLARE_METATYPE(Change)

class TestVCardBookIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { CardIndex::setSettleInterval(10'000'000); }

    // Over every fixture (and in the corpus entry every real-world file): a start from the
    // index gives the people, values, files, pictures, refusals and problems of a parse, and
    // flagging every person and saving writes the same bytes after either start.
    void aStartFromTheIndexEqualsAParse_data()
    {
        QTest::addColumn<QString>("path");
        if (!VCardTestFiles::isCorpusRun()) {
            for (const QString& path : VCardTestFiles::fixtures())
                QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
            return;
        }
        if (const QString why = VCardCorpus::skipReason(); !why.isEmpty())
            QSKIP(qPrintable(why));
        for (const QString& path : VCardTestFiles::corpus())
            QTest::newRow(qPrintable(QDir(VCardTestFiles::corpusDir()).relativeFilePath(path)))
                << path;
    }
    void aStartFromTheIndexEqualsAParse()
    {
        QFETCH(QString, path);
        const QByteArray bytes = VCardTestFiles::read(path);
        VdirFixture dir;
        dir.write(QStringLiteral("contacts/card.vcf"), bytes);
        const QString index = dir.path(QStringLiteral("cache/addressbook.index"));
        settle();
        makeIndex(dir.path(QStringLiteral("contacts")), index);
        const bool indexable = isIndexable(bytes);
        QCOMPARE(CardIndex::Reader::fromFile(index).size(), indexable ? 1 : 0);

        VCardAddressBook fromIndex({dir.path(QStringLiteral("contacts"))}, index);
        QCOMPARE(fromIndex.filesFromIndex(), indexable ? 1 : 0);
        const Snapshot indexed = snapshotOf(fromIndex);
        {
            const VCardAddressBook parsed({dir.path(QStringLiteral("contacts"))});
            compare(indexed, snapshotOf(parsed));
        }

        // The same changes after either start: the bytes written are the same.
        auto flagEveryone = [](VCardAddressBook& book) {
            for (const ABPersonPtr& person : book.people())
                person->setValue(qint64(1), QStringLiteral("harbordyne.Quillmere.active"));
            book.save();
        };
        flagEveryone(fromIndex);
        const QByteArray afterIndexed = dir.read(QStringLiteral("contacts/card.vcf"));
        dir.write(QStringLiteral("contacts/card.vcf"), bytes);
        VCardAddressBook parsed({dir.path(QStringLiteral("contacts"))});
        flagEveryone(parsed);
        QCOMPARE(dir.read(QStringLiteral("contacts/card.vcf")), afterIndexed);
    }

    // Whatever happens to the files or the index between two starts, a start from the index
    // holds what a parse holds; the index is then made anew, and the start after that takes
    // every file from it.
    void outsideChangesBetweenStarts_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("fromIndex"); // files taken from the index at the next start
        QTest::addColumn<int>("files");     // card files there are then
        QTest::newRow("nothing") << Change::Nothing << 4 << 4;
        QTest::newRow("a card rewritten") << Change::Rewrite << 3 << 4;
        QTest::newRow("same size, modification time put back")
            << Change::SameSizeTimeBack << 3 << 4;
        QTest::newRow("renamed") << Change::Rename << 3 << 4;
        QTest::newRow("renamed over another") << Change::RenameOverAnother << 2 << 3;
        QTest::newRow("replaced by a folder") << Change::ReplaceByFolder << 3 << 3;
        QTest::newRow("deleted") << Change::Delete << 3 << 3;
        QTest::newRow("added") << Change::Add << 4 << 5;
        QTest::newRow("index damaged") << Change::DamagedIndex << 0 << 4;
        QTest::newRow("index cut short") << Change::CutIndex << 0 << 4;
        QTest::newRow("index of an older version") << Change::OlderIndex << 0 << 4;
    }
    void outsideChangesBetweenStarts()
    {
        QFETCH(Change, change);
        QFETCH(int, fromIndex);
        QFETCH(int, files);
        VdirFixture dir;
        const QString folder = dir.path(QStringLiteral("contacts"));
        const QString index = dir.path(QStringLiteral("cache/addressbook.index"));
        auto file = [&](const char* name) -> QString { return folder + u'/' + QLatin1String(name); };
        dir.write(QStringLiteral("contacts/alice.vcf"),
                  VdirFixture::card("alice", "Lee;Alice;;;",
                                    {"BDAY:1980-05-12", "EMAIL;TYPE=HOME:alice@example.org",
                                     "X-ANNIVERSARY:2001-06-02"}));
        dir.write(QStringLiteral("contacts/bob.vcf"),
                  VdirFixture::card("bob", "Marley;Bob;;;", {"BDAY:1970-01-02"}));
        dir.write(QStringLiteral("contacts/carol.vcf"),
                  VdirFixture::card("", "Jones;Carol;;;", {"BDAY:--03-04"}));
        dir.write(QStringLiteral("contacts/two.vcf"),
                  VdirFixture::card("dan", "Dee;Dan;;;", {"BDAY:1990-07-08"}) +
                      VdirFixture::card("", "Eve;Erin;;;", {"X-QUILLMERE-ACTIVE:0"}));
        settle();
        makeIndex(folder, index);
        QCOMPARE(CardIndex::Reader::fromFile(index).size(), 4);

        switch (change) {
        case Change::Nothing:
            break;
        case Change::Rewrite:
            dir.write(QStringLiteral("contacts/alice.vcf"),
                      VdirFixture::card("alice", "Lee;Alicia;;;", {"BDAY:1980-05-13"}));
            break;
        case Change::SameSizeTimeBack: {
            const struct stat before = VdirFixture::statOf(file("bob.vcf"));
            dir.write(QStringLiteral("contacts/bob.vcf"),
                      VdirFixture::card("bob", "Marley;Bob;;;", {"BDAY:1970-01-03"}));
            setTimes(file("bob.vcf"), before);
            QCOMPARE(VdirFixture::statOf(file("bob.vcf")).st_size, before.st_size);
            break;
        }
        case Change::Rename:
            QVERIFY(QFile::rename(file("carol.vcf"), file("zoe.vcf")));
            break;
        case Change::RenameOverAnother:
            QVERIFY(::rename(QFile::encodeName(file("bob.vcf")).constData(),
                             QFile::encodeName(file("alice.vcf")).constData()) == 0);
            break;
        case Change::ReplaceByFolder:
            QVERIFY(QFile::remove(file("bob.vcf")));
            QVERIFY(QDir().mkpath(file("bob.vcf")));
            break;
        case Change::Delete:
            QVERIFY(QFile::remove(file("carol.vcf")));
            break;
        case Change::Add:
            dir.write(QStringLiteral("contacts/fay.vcf"),
                      VdirFixture::card("fay", "Wray;Fay;;;", {"BDAY:1907-09-15"}));
            break;
        case Change::DamagedIndex: {
            QByteArray bytes = dir.read(QStringLiteral("cache/addressbook.index"));
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
            dir.write(QStringLiteral("cache/addressbook.index"), bytes);
            break;
        }
        case Change::CutIndex: {
            const QByteArray bytes = dir.read(QStringLiteral("cache/addressbook.index"));
            dir.write(QStringLiteral("cache/addressbook.index"), bytes.left(bytes.size() - 9));
            break;
        }
        case Change::OlderIndex: {
            QByteArray bytes = dir.read(QStringLiteral("cache/addressbook.index"));
            const quint32 older = CardIndex::Version - 1;
            std::memcpy(bytes.data() + 8, &older, 4);
            dir.write(QStringLiteral("cache/addressbook.index"), bytes);
            break;
        }
        }
        settle();

        Snapshot parsed;
        {
            const VCardAddressBook book({folder});
            parsed = snapshotOf(book);
        }
        {
            const VCardAddressBook book({folder}, index);
            QCOMPARE(book.filesFromIndex(), fromIndex);
            compare(snapshotOf(book), parsed);
        } // writes the index anew
        settle();
        const VCardAddressBook again({folder}, index);
        compare(snapshotOf(again), parsed);
        QCOMPARE(again.filesFromIndex(), files);
        QCOMPARE(CardIndex::Reader::fromFile(index).size(), files);
    }
};

QTEST_GUILESS_MAIN(TestVCardBookIndex)
#include "tst_vcardbookindex.moc"
