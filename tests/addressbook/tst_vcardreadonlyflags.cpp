// The flags of people whose card file is never written, kept in the application's own file:
// a read-only file, a read-only folder, a card with parse errors. Their cards keep every byte.

#include "addressbook/sourceflagstore.h"
#include "addressbook/vcardaddressbook.h"
#include "addressbook/vcarddatesreader.h"
#include "platform/datecomponents.h"
#include "vdirfixture.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Active = QStringLiteral("harbordyne.Quillmere.active");
const QString Locked = QStringLiteral("harbordyne.Quillmere.locked");
const QString InactiveDates = QStringLiteral("harbordyne.Quillmere.inactiveOtherDates");

// The PROP-ID "wed" on the anniversary is the identifier that the InactiveDates lists below use to
// name that date.
const QByteArray Card = VdirFixture::card("ann", "Lee;Ann", {"BDAY:1980-05-12", "X-ANNIVERSARY;PROP-ID=wed:2010-06-12"});

} // namespace

// Each test builds its own card folder and its own flag file, so the tests share only the
// constants above and can run in any order.
class TestVCardReadOnlyFlags : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flagsOfCardsThatAreNeverWritten_data();
    void flagsOfCardsThatAreNeverWritten();
    void aCardThatCanBeWrittenTakesItsFlagsBack();
    void withoutAStoreTheFlagIsRefused();
    void theDatesReaderHonoursTheKeptFlags();
};

// Each row has a single obstacle, so a failure points at one cause: 0444 in a 0755 folder, 0644 in
// a 0555 folder, or both modes writable and a line without a colon that cannot be parsed.
void TestVCardReadOnlyFlags::flagsOfCardsThatAreNeverWritten_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("folderMode");
    QTest::newRow("read-only file") << Card << 0444 << 0755;
    QTest::newRow("read-only folder") << Card << 0644 << 0555;
    QTest::newRow("card with parse errors")
        << VdirFixture::card("ann", "Lee;Ann", {"BDAY:1980-05-12", "X-ANNIVERSARY;PROP-ID=wed:2010-06-12",
                                                "no colon here"})
        << 0644 << 0755;
}

// Works in two rounds on one flag file. The first book sets and saves the flags, then goes away
// with its store; a second pair built from disk must show the same flags, which proves they were
// persisted and not just held in memory.
void TestVCardReadOnlyFlags::flagsOfCardsThatAreNeverWritten()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, fileMode);
    QFETCH(int, folderMode);
    VdirFixture vdir;
    const QString file = vdir.write(QStringLiteral("book/ann.vcf"), bytes, fileMode);
    const QString folder = vdir.path(QStringLiteral("book"));
    ::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode));
    // The flag file needs a directory of its own, because the card folder may be 0555 and is also
    // what the book reads.
    QTemporaryDir data;
    const QString flagFile = data.filePath(QStringLiteral("flags"));
    {
        // Declared before the book, which is given its address, so that it is destroyed after the
        // book.
        SourceFlagStore store(flagFile);
        VCardAddressBook book({folder});
        book.setFlagStore(&store);
        const ABPersonPtr ann = book.recordForUniqueId(QStringLiteral("ann"));
        QVERIFY(ann);
        QVERIFY(ann->setValue(qint64(1), Locked));
        QVERIFY(ann->setValue(QStringList{QStringLiteral("wed")}, InactiveDates));
        QVERIFY(book.hasUnsavedChanges());
        QVERIFY(book.save());
        // No problems so far, so the single one counted below comes from the refused birthday.
        QVERIFY2(book.writeProblems().isEmpty(), qPrintable(book.writeProblems().join(u'\n')));
        QCOMPARE(store.flagsOf(file, QStringLiteral("ann")).value(Locked), QVariant(qint64(1)));
        // The dates stay the card's, which cannot take them, and the user is told where to
        // change them.
        QVERIFY(book.dateChangeRefusal(QStringLiteral("ann")).isEmpty() == false);
        QVERIFY(!ann->setValue(QVariant::fromValue(DateComponents(1981, 1, 1)), kABBirthdayComponentsProperty));
        QCOMPARE(book.writeProblems().size(), 1);
    }
    // Compares the whole file, the unparsable line of the third row included.
    QCOMPARE(vdir.read(QStringLiteral("book/ann.vcf")), bytes);
    SourceFlagStore store(flagFile);
    VCardAddressBook book({folder});
    book.setFlagStore(&store);
    const ABPersonPtr ann = book.recordForUniqueId(QStringLiteral("ann"));
    QCOMPARE(ann->valueForProperty(Locked).toLongLong(), 1);
    QCOMPARE(ann->valueForProperty(InactiveDates).toStringList(), QStringList{QStringLiteral("wed")});
    // And they stay when another program changed the card and it is read again.
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    // Only the given name changes. The path and the UID "ann", under which the flags are kept,
    // stay the same, so the flags must still be found for the new content.
    QByteArray changed = bytes;
    changed.replace("N:Lee;Ann", "N:Lee;Anne");
    vdir.write(QStringLiteral("book/ann.vcf"), changed, fileMode);
    ::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode));
    QVERIFY(book.reload());
    QCOMPARE(book.recordForUniqueId(QStringLiteral("ann"))->valueForProperty(kABFirstNameProperty).toString(),
             QStringLiteral("Anne"));
    QCOMPARE(book.recordForUniqueId(QStringLiteral("ann"))->valueForProperty(Locked).toLongLong(), 1);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

// The same book sees the file go from read-only to writable. Active is first kept as 0 in the
// store, then set to 1, so the value read at the end tells which of the two places it came from.
void TestVCardReadOnlyFlags::aCardThatCanBeWrittenTakesItsFlagsBack()
{
    VdirFixture vdir;
    const QString file = vdir.write(QStringLiteral("ann.vcf"), Card, 0444);
    QTemporaryDir data;
    SourceFlagStore store(data.filePath(QStringLiteral("flags")));
    VCardAddressBook book({vdir.path()});
    book.setFlagStore(&store);
    QVERIFY(book.recordForUniqueId(QStringLiteral("ann"))->setValue(qint64(0), Active));
    QVERIFY(book.save());
    ::chmod(QFile::encodeName(file).constData(), 0644);
    const ABPersonPtr ann = book.recordForUniqueId(QStringLiteral("ann"));
    QVERIFY(ann->setValue(qint64(1), Active));
    QVERIFY(book.save());
    QVERIFY(vdir.read(QStringLiteral("ann.vcf")).contains("X-QUILLMERE-ACTIVE:1"));
    // The kept entry has to go once the card holds the flag; otherwise a stale 0 would remain
    // beside the card's 1.
    QVERIFY(!store.hasFlags(file, QStringLiteral("ann")));
    VCardAddressBook again({vdir.path()});
    again.setFlagStore(&store);
    QCOMPARE(again.recordForUniqueId(QStringLiteral("ann"))->valueForProperty(Active).toLongLong(), 1);
    QVERIFY(again.dateChangeRefusal(QStringLiteral("ann")).isEmpty());
}

// With nowhere to keep the flag, setValue must fail at once and leave nothing unsaved, instead of
// accepting a change that a later save could not store.
void TestVCardReadOnlyFlags::withoutAStoreTheFlagIsRefused()
{
    VdirFixture vdir;
    vdir.write(QStringLiteral("ann.vcf"), Card, 0444);
    VCardAddressBook book({vdir.path()});
    QVERIFY(!book.recordForUniqueId(QStringLiteral("ann"))->setValue(qint64(1), Locked));
    QVERIFY(!book.hasUnsavedChanges());
}

// The reader parses the files without a book, so the kept flags reach its result only through
// applyKeptFlags. Both people share one file, so only their identifiers tell their flags apart.
void TestVCardReadOnlyFlags::theDatesReaderHonoursTheKeptFlags()
{
    VdirFixture vdir;
    // A card of its own UID, then one without: it is known by the identifier the book derives.
    const QString file = vdir.write(QStringLiteral("two.vcf"), Card + VdirFixture::card("", "Berg;Bo", {"BDAY:1990-01-02"}), 0444);
    QTemporaryDir data;
    SourceFlagStore store(data.filePath(QStringLiteral("flags")));
    {
        VCardAddressBook book({vdir.path()});
        book.setFlagStore(&store);
        QCOMPARE(book.people().size(), 2);
        QVERIFY(book.people().at(0)->setValue(qint64(0), Active));
        QVERIFY(book.people().at(0)->setValue(QStringList{QStringLiteral("wed")}, InactiveDates));
        QVERIFY(book.people().at(1)->setValue(qint64(1), Locked));
        QVERIFY(book.save());
    }
    VCardDatesReader::Result read = VCardDatesReader::read({vdir.path()});
    QCOMPARE(read.paths, std::vector<QString>{file});
    // An empty optional means that no flag is set, which differs from a flag of 0: the same field
    // holds 0 once the kept flags are applied.
    QVERIFY(!read.files[0][0].active.has_value());
    VCardDatesReader::applyKeptFlags(read, store);
    const auto& people = read.files[0];
    QCOMPARE(people[0].active, std::optional<qint64>(0));
    QVERIFY(people[0].otherDates.first().listedInactive);
    QCOMPARE(people[1].locked, std::optional<qint64>(1));
    // Only Locked was set for the second person, so the first one's Active must not spill over to
    // the other card of the file.
    QVERIFY(!people[1].active.has_value());
}

QTEST_GUILESS_MAIN(TestVCardReadOnlyFlags)
#include "tst_vcardreadonlyflags.moc"
