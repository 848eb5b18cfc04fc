// Thunderbird's address books read as the application's address books: people and dates from
// vCards and from the older split fields, what cannot be read named, nothing ever written to
// the book, and the flags kept in the application's own file.

#include "addressbook/abmultivalue.h"
#include "addressbook/sourceflagstore.h"
#include "addressbook/vcardpersons.h"
#include "formats/vcard/vcardcontact.h"
#include "thunderbird/thunderbirdaddressbook.h"
#include "thunderbird/thunderbirddatesreader.h"
#include "thunderbirdbooks.h"
#include "../formats/vcard/vcardtestfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using ThunderbirdBooks::Book;
using ThunderbirdBooks::Layout;

namespace {

// Checks ThunderbirdAddressBook and ThunderbirdDatesReader against small SQLite books that each
// test writes into a temporary folder of its own. Usually a Book fills the file inside a block,
// the address book is then built on its location with a SourceFlagStore kept in a second folder,
// and people are looked up by position or uid and compared. The day, birthday and otherDates
// helpers bring dates into a comparable form. Tests that care about the book's bytes take a
// snapshot with filesOf before reading and hand it to unchanged afterwards, so the first snapshot
// must come after the last write of the test itself.
const QString Locked = QStringLiteral("harbordyne.Quillmere.locked");
const QString LockedDates = QStringLiteral("harbordyne.Quillmere.lockedOtherDates");

// The prefixed path is the book's key throughout: the address book is built with it, flags are
// stored under it, and read problems quote it. A path /tmp/x/abook.sqlite becomes
// thunderbird:/tmp/x/abook.sqlite.
QString location(const QString& path)
{
    return QStringLiteral("thunderbird:") + path;
}

// Pass DateComponents::Undefined as the year for a date that has none, such as the birthday
// --0229.
DateComponents day(qint64 y, qint64 m, qint64 d)
{
    return DateComponents(y, m, d, Calendar::gregorian());
}

// A person without a birthday gives a default DateComponents here, because QVariant::value falls
// back to one. To tell whether there is a birthday at all, ask the variant itself with isValid.
DateComponents birthday(const ABPersonPtr& p)
{
    return p->valueForProperty(kABBirthdayComponentsProperty).value<DateComponents>();
}

// Without other dates the result is a default, empty multi-value, so callers may ask for its count
// without checking first.
ABMultiValue otherDates(const ABPersonPtr& p)
{
    return p->valueForProperty(kABOtherDateComponentsProperty).value<ABMultiValue>();
}

// The files of a book's folder with a hash of their bytes, but for the -shm index, which
// every reader of a WAL book shares and changes.
QMap<QString, QByteArray> filesOf(const QString& folder)
{
    // Keyed by the bare file name, so that two snapshots of the same folder can be compared entry
    // by entry.
    QMap<QString, QByteArray> out;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files)) {
        QFile file(f.filePath());
        // A file that cannot be opened is left out just as the -shm index is, so it shows up in
        // unchanged only if the other snapshot could read it.
        if (f.fileName().endsWith(QLatin1String("-shm")) || !file.open(QIODevice::ReadOnly))
            continue;
        out.insert(f.fileName(), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return out;
}

// Whether the book's files hold what they held: the same bytes in each, and no file but an
// empty -wal beside them (SQLite opens one for any reader of a WAL book that lacks it).
bool unchanged(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    // The hash of no input is what filesOf records for a file of zero bytes, so comparing with it
    // tests for emptiness without needing the file's size.
    static const QByteArray empty = QCryptographicHash::hash({}, QCryptographicHash::Sha256);
    for (auto it = after.begin(); it != after.end(); ++it) {
        // All three conditions must hold. A -wal that was there before has to keep its bytes, and
        // a new one that holds anything counts as a change.
        const bool newEmptyWal = !before.contains(it.key()) && it.key().endsWith(QLatin1String("-wal")) &&
                                 it.value() == empty;
        // For a name that was not there before, value() returns an empty array, which no SHA-256
        // hash equals. The one comparison therefore catches both altered and added files.
        if (before.value(it.key()) != it.value() && !newEmptyWal) {
            qWarning() << "changed:" << it.key();
            return false;
        }
    }
    // The loop above walks only the files that exist now, so a file that has disappeared is caught
    // here.
    return std::all_of(before.keyBegin(), before.keyEnd(), [&](const QString& k) { return after.contains(k); });
}

// The raw picture bytes. They are encoded again for the PHOTO data URI and compared as they are
// with imageData().
const QByteArray Photo = QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

} // namespace

// Qt Test runs the private slots in turn, and a slot ending in _data supplies the rows for the
// slot of the same name, which then runs once per row. Each test builds its own folders, so none
// needs the files of another.
class TestThunderbirdAddressBook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsVCardsOfTheCurrentLayout();
    void readsSplitFieldsOfOlderBooks_data();
    void readsSplitFieldsOfOlderBooks();
    void readsEveryRealCardAsTheVCardBookDoes();
    void unreadableBooksAreNamed_data();
    void unreadableBooksAreNamed();
    void refusesChangesOfDatesAndSaysWhere();
    void flagsGoToOurOwnFileAndTheBookStaysAsItWas();
    void seesChangesAfterAQuietPeriod();
    void showsTheBookWithThunderbirdWhenInstalled();
    void theDatesReaderReadsWhatTheBookShows();
};

void TestThunderbirdAddressBook::readsVCardsOfTheCurrentLayout()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abook.sqlite"));
    {
        // The cards go in as b, a, c, while the checks below expect a-uid first and the card with
        // the split fields third. The order of people() is thus not the order of insertion.
        Book book(path, Layout::Current);
        book.addVCardCard(QStringLiteral("b-uid"),
                          ThunderbirdBooks::vcard(QStringLiteral("other"), QStringLiteral("Bea"), QStringLiteral("Berg"),
                                                  {"BDAY;VALUE=DATE:--0229", "ANNIVERSARY:20100612",
                                                   "EMAIL;PREF=1:bea@example.org",
                                                   "PHOTO:data:image/png;base64," + Photo.toBase64()}),
                          {{QStringLiteral("DisplayName"), QStringLiteral("Bea Berg")},
                           {QStringLiteral("PopularityIndex"), QStringLiteral("3")}});
        book.addVCardCard(QStringLiteral("a-uid"),
                          ThunderbirdBooks::vcard(QStringLiteral("a-uid"), QStringLiteral("Ann"), QStringLiteral("Lee"),
                                                  {"BDAY:19800512", "NICKNAME:Annie"}));
        // Not yet moved to a vCard in a book of the current layout: the split fields count.
        book.addCard(QStringLiteral("c-uid"), {{QStringLiteral("FirstName"), QStringLiteral("Cy")},
                                               {QStringLiteral("BirthMonth"), QStringLiteral("1")},
                                               {QStringLiteral("BirthDay"), QStringLiteral("31")}});
        // A mailing list is no person: the book holds three cards and this list, and people() must
        // still give three.
        book.addList(QStringLiteral("l1"), QStringLiteral("Family"), {QStringLiteral("a-uid")});
    }
    QTemporaryDir data;
    SourceFlagStore flags(data.filePath(QStringLiteral("flags")));
    ThunderbirdAddressBook ab(location(path), flags);
    QVERIFY2(ab.readProblems().isEmpty(), qPrintable(ab.readProblems().join(u'\n')));
    const QList<ABPersonPtr> people = ab.people();
    QCOMPARE(people.size(), 3);
    // The extra parentheses keep the preprocessor from taking the commas inside the braces as
    // separators of macro arguments.
    QCOMPARE(ab.peopleByLocation(), (QList<std::pair<QString, int>>{{location(path), 3}}));
    QCOMPARE(people.at(0)->uniqueId(), QStringLiteral("a-uid"));
    QCOMPARE(people.at(0)->valueForProperty(kABNicknameProperty).toString(), QStringLiteral("Annie"));
    QCOMPARE(birthday(people.at(0)), day(1980, 5, 12));
    // The card's column names the person, whatever its vCard's UID says.
    const ABPersonPtr bea = ab.recordForUniqueId(QStringLiteral("b-uid"));
    QVERIFY(bea);
    QCOMPARE(bea->valueForProperty(kABLastNameProperty).toString(), QStringLiteral("Berg"));
    // BDAY --0229 has no year, so the year stays undefined and 29 February is kept rather than
    // refused.
    QCOMPARE(birthday(bea), day(DateComponents::Undefined, 2, 29));
    // ANNIVERSARY lands among the other dates and BDAY does not, hence exactly one entry.
    QCOMPARE(otherDates(bea).count(), 1);
    QCOMPARE(otherDates(bea).valueAtIndex(0).value<DateComponents>(), day(2010, 6, 12));
    QCOMPARE(bea->valueForProperty(kABEmailProperty).value<ABMultiValue>().valueAtIndex(0).toString(),
             QStringLiteral("bea@example.org"));
    QCOMPARE(bea->imageData(), Photo);
    QCOMPARE(birthday(people.at(2)), day(DateComponents::Undefined, 1, 31));
    // Ann's vCard has no PHOTO, and a missing picture reads as empty data.
    QVERIFY(people.at(0)->imageData().isEmpty());
}

void TestThunderbirdAddressBook::readsSplitFieldsOfOlderBooks_data()
{
    QTest::addColumn<ThunderbirdBooks::Properties>("fields");
    QTest::addColumn<QString>("first");
    QTest::addColumn<DateComponents>("birthday"); // year 0 for none
    // In both date columns a default DateComponents means that no date is expected. The test
    // recognises it by its undefined month, since an undefined year also occurs in real dates.
    QTest::addColumn<DateComponents>("anniversary");
    using P = ThunderbirdBooks::Properties;
    const auto f = [](const char* n, const char* v) { return std::pair{QString::fromLatin1(n), QString::fromLatin1(v)}; };
    QTest::newRow("every field") << P{f("FirstName", "Dora"), f("LastName", "Dix"), f("DisplayName", "D. Dix"),
                                      f("BirthYear", "1975"), f("BirthMonth", "12"), f("BirthDay", "24"),
                                      f("AnniversaryYear", "2001"), f("AnniversaryMonth", "7"), f("AnniversaryDay", "9")}
                                 << "Dora" << day(1975, 12, 24) << day(2001, 7, 9);
    // Month "02" must be read as 2 despite the leading zero. With no year to rule it out, 29
    // February is a valid date, and the first name has to come from DisplayName because there is
    // no FirstName.
    QTest::newRow("no year, display name only")
        << P{f("DisplayName", "Eli"), f("BirthMonth", "02"), f("BirthDay", "29")} << "Eli"
        << day(DateComponents::Undefined, 2, 29) << DateComponents();
    // 2001 is no leap year, so its 29 February does not exist, and there is no month 13. Each bad
    // date is dropped by itself while the person stays.
    QTest::newRow("impossible day is no date")
        << P{f("FirstName", "Fay"), f("BirthYear", "2001"), f("BirthMonth", "2"), f("BirthDay", "29"),
             f("AnniversaryMonth", "13"), f("AnniversaryDay", "1")}
        << "Fay" << DateComponents() << DateComponents();
    // A year that is present but not a number spoils the whole date: with AnniversaryYear "x", 3
    // March must not pass as a date without a year.
    QTest::newRow("month without day is no date")
        << P{f("FirstName", "Gus"), f("BirthMonth", "3"), f("AnniversaryYear", "x"),
             f("AnniversaryMonth", "3"), f("AnniversaryDay", "3")}
        << "Gus" << DateComponents() << DateComponents();
}

void TestThunderbirdAddressBook::readsSplitFieldsOfOlderBooks()
{
    QFETCH(ThunderbirdBooks::Properties, fields);
    QFETCH(QString, first);
    QFETCH(DateComponents, birthday);
    QFETCH(DateComponents, anniversary);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abook-1.sqlite"));
    {
        Book book(path, Layout::Older);
        ThunderbirdBooks::Properties all = fields;
        // Both addresses are added to every row, so the check of the primary address at the end
        // runs whatever the row is about.
        all.append({QStringLiteral("PrimaryEmail"), QStringLiteral("one@example.org")});
        all.append({QStringLiteral("SecondEmail"), QStringLiteral("two@example.org")});
        book.addCard(QStringLiteral("u1"), all);
    }
    QTemporaryDir data;
    SourceFlagStore flags(data.filePath(QStringLiteral("flags")));
    ThunderbirdAddressBook ab(location(path), flags);
    QVERIFY(ab.readProblems().isEmpty());
    QCOMPARE(ab.people().size(), 1);
    const ABPersonPtr p = ab.people().first();
    QCOMPARE(p->valueForProperty(kABFirstNameProperty).toString(), first);
    QCOMPARE(p->valueForProperty(kABBirthdayComponentsProperty).isValid(), birthday.month != DateComponents::Undefined);
    // The fetched variable hides the helper function of the same name, which is why the helper is
    // called with a leading :: here.
    if (birthday.month != DateComponents::Undefined)
        QCOMPARE(::birthday(p), birthday);
    const ABMultiValue others = otherDates(p);
    // Split fields can give at most one other date, the anniversary, and an unusable one must
    // leave no empty entry behind.
    QCOMPARE(others.count(), anniversary.month != DateComponents::Undefined ? 1 : 0);
    if (others.count()) {
        QCOMPARE(others.valueAtIndex(0).value<DateComponents>(), anniversary);
        QCOMPARE(others.labelAtIndex(0), kABAnniversaryLabel);
    }
    const ABMultiValue emails = p->valueForProperty(kABEmailProperty).value<ABMultiValue>();
    QCOMPARE(emails.count(), 2);
    // The value is looked up through the primary identifier and not by position, so this proves
    // that PrimaryEmail is marked as primary, wherever it stands in the list.
    QCOMPARE(emails.valueAtIndex(emails.indexForIdentifier(emails.primaryIdentifier())).toString(),
             QStringLiteral("one@example.org"));
}

// The expected values come from the application's own vCard reader, run on the same bytes the book
// holds. The test therefore asks for agreement between the two ways of reading and needs no list
// of expected results.
void TestThunderbirdAddressBook::readsEveryRealCardAsTheVCardBookDoes()
{
    const QStringList files = VCardTestFiles::corpus();
    if (files.isEmpty())
        QSKIP("the real-world vCard corpus is not beside this checkout");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abook.sqlite"));
    QList<std::pair<QString, VCardFile>> cards; // uid, the card alone
    {
        Book book(path, Layout::Current);
        // One transaction spans the whole corpus, since SQLite would otherwise commit each insert
        // separately, which is much slower. The COMMIT has to come before the Book goes, or the
        // cards would be rolled back.
        book.exec("BEGIN");
        for (const QString& file : files) {
            const VCardFile parsed = VCardFile::parse(VCardTestFiles::read(file));
            for (const VCard& card : parsed.cards()) {
                // begin and end are offsets into the file's bytes with end exclusive, so a file
                // with several cards is cut into one slice for each.
                const QByteArray bytes = parsed.bytes().mid(card.begin, card.end - card.begin);
                // The running number is padded to five digits: the eighth card, added when the
                // list holds seven, becomes card-00007.
                const QString uid = QStringLiteral("card-%1").arg(cards.size(), 5, 10, QLatin1Char('0'));
                book.addVCardCard(uid, bytes);
                cards.append({uid, VCardFile::parse(bytes)});
            }
        }
        book.exec("COMMIT");
    }
    // Guards against passing on next to nothing, because the loop below would succeed on an empty
    // list.
    QVERIFY(cards.size() > 50);
    QTemporaryDir data;
    SourceFlagStore flags(data.filePath(QStringLiteral("flags")));
    ThunderbirdAddressBook ab(location(path), flags);
    int pictures = 0;
    for (const auto& [uid, file] : cards) {
        const ABPersonPtr p = ab.recordForUniqueId(uid);
        if (file.cards().isEmpty())
            continue; // nothing the reader takes for a card: the split fields (none) count
        QVERIFY2(p, qPrintable(uid));
        VCardContact expected = VCardContact::read(file, file.cards().first());
        // The book identifies a person by its card column, so the expected contact takes that uid
        // in place of whatever the vCard gives.
        expected.uid = uid;
        QVERIFY2(p->values() == VCardPersons::valuesFor(expected), qPrintable(uid));
        const QByteArray picture = VCardContact::pictureData(file, file.cards().first(), expected.photoLine);
        QCOMPARE(p->imageData(), picture);
        // Two empty pictures also compare equal. The count makes sure that at least one card
        // really had a picture to compare.
        pictures += picture.isEmpty() ? 0 : 1;
    }
    QVERIFY(pictures > 0);
}

void TestThunderbirdAddressBook::unreadableBooksAreNamed_data()
{
    QTest::addColumn<QByteArray>("sql"); // run on a fresh book of the current layout, if any
    QTest::addColumn<QByteArray>("bytes"); // else the file's bytes
    // Holds only the start of the message after the quoted location, which is why the row for the
    // newer layout stops inside an open parenthesis.
    QTest::addColumn<QString>("why");
    // 4096 bytes of x lack the header every SQLite file begins with, so this is a file that exists
    // and can be opened but is no database.
    QTest::newRow("not a database") << QByteArray() << QByteArray(4096, 'x') << "damaged, not read";
    QTest::newRow("newer layout") << QByteArray("PRAGMA user_version = 5") << QByteArray()
                                  << "written by a newer Thunderbird (address book version 5";
    QTest::newRow("no properties table") << QByteArray("DROP TABLE properties") << QByteArray()
                                         << "not a Thunderbird address book";
}

void TestThunderbirdAddressBook::unreadableBooksAreNamed()
{
    QFETCH(QByteArray, sql);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abook.sqlite"));
    // A row gives either a statement or bytes. An empty statement selects the bytes, which become
    // the entire file.
    if (!sql.isEmpty()) {
        Book book(path, Layout::Current);
        book.addVCardCard(QStringLiteral("u"), ThunderbirdBooks::vcard(QStringLiteral("u"), QStringLiteral("A"), QStringLiteral("B")));
        book.exec(sql);
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Taken after the block above has ended, because the QFile writes out its buffer only when it
    // is closed or destroyed.
    const QMap<QString, QByteArray> before = filesOf(dir.path());
    QTemporaryDir data;
    SourceFlagStore flags(data.filePath(QStringLiteral("flags")));
    ThunderbirdAddressBook ab(location(path), flags);
    QCOMPARE(ab.readProblems().size(), 1);
    const QString problem = ab.readProblems().first();
    // The message must begin with the location in quotes, so that a user with several books can
    // tell which one failed.
    QVERIFY2(problem.startsWith(QStringLiteral("'%1': %2").arg(location(path), why)), qPrintable(problem));
    QVERIFY(ab.people().isEmpty());
    QVERIFY(unchanged(before, filesOf(dir.path())));
}

void TestThunderbirdAddressBook::refusesChangesOfDatesAndSaysWhere()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abook.sqlite"));
    {
        Book book(path, Layout::Current);
        book.addVCardCard(QStringLiteral("u"), ThunderbirdBooks::vcard(QStringLiteral("u"), QStringLiteral("Ann"),
                                                                       QStringLiteral("Lee"), {"BDAY:19800512"}));
    }
    QTemporaryDir data;
    SourceFlagStore flags(data.filePath(QStringLiteral("flags")));
    // The third argument is the book's name as the user sees it, and the refusal text below has to
    // quote it.
    ThunderbirdAddressBook ab(location(path), flags, QStringLiteral("Family"));
    const ABPersonPtr p = ab.people().first();
    QVERIFY(!p->setValue(QVariant::fromValue(day(1981, 1, 1)), kABBirthdayComponentsProperty));
    QVERIFY(!p->removeValueForProperty(kABBirthdayComponentsProperty));
    // Names are refused as well as dates. A refused change returns false, leaves the old value in
    // place and does not mark the book as changed.
    QVERIFY(!p->setValue(QStringLiteral("Anna"), kABFirstNameProperty));
    QCOMPARE(birthday(p), day(1980, 5, 12));
    QVERIFY(!ab.hasUnsavedChanges());
    const QString refusal = ab.dateChangeRefusal(QStringLiteral("u"));
    QVERIFY2(refusal.contains(QStringLiteral("Thunderbird's address book \"Family\"")), qPrintable(refusal));
    QVERIFY(refusal.contains(QStringLiteral("Change it in Thunderbird")));
}

void TestThunderbirdAddressBook::flagsGoToOurOwnFileAndTheBookStaysAsItWas()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abook.sqlite"));
    {
        Book book(path, Layout::Current);
        // PROP-ID=wed gives the anniversary a stable identifier, and the list of locked dates
        // further down refers to the date by it.
        book.addVCardCard(QStringLiteral("u"), ThunderbirdBooks::vcard(QStringLiteral("u"), QStringLiteral("Ann"), QStringLiteral("Lee"),
                                                                       {"BDAY:19800512", "ANNIVERSARY;PROP-ID=wed:20100612"}));
    }
    const QMap<QString, QByteArray> before = filesOf(dir.path());
    QTemporaryDir data;
    // The Quillmere folder does not exist yet, so saving the flags has to create it along with the
    // file.
    const QString flagFile = data.filePath(QStringLiteral("Quillmere/flags"));
    {
        SourceFlagStore flags(flagFile);
        ThunderbirdAddressBook ab(location(path), flags);
        QVERIFY(unchanged(before, filesOf(dir.path())));
        const ABPersonPtr p = ab.people().first();
        // Flags are accepted on the same person whose dates and names cannot be changed. They wait
        // as unsaved changes until save() writes them to the flag file.
        QVERIFY(p->setValue(qint64(1), Locked));
        QVERIFY(p->setValue(QStringList{QStringLiteral("wed")}, LockedDates));
        QVERIFY(ab.hasUnsavedChanges());
        QVERIFY(ab.save());
        QVERIFY(ab.writeProblems().isEmpty());
        QCOMPARE(p->valueForProperty(Locked).toLongLong(), 1);
    }
    QVERIFY(unchanged(before, filesOf(dir.path())));
    QVERIFY(QFile::exists(flagFile));
    // A restart: the flags come back from our own file.
    SourceFlagStore flags(flagFile);
    ThunderbirdAddressBook ab(location(path), flags);
    const ABPersonPtr p = ab.people().first();
    QCOMPARE(p->valueForProperty(Locked).toLongLong(), 1);
    QCOMPARE(p->valueForProperty(LockedDates).toStringList(), QStringList{QStringLiteral("wed")});
    // Unlocking removes the flag rather than storing a zero list.
    QVERIFY(p->removeValueForProperty(LockedDates));
    QVERIFY(ab.save());
    // A new store is made from the file, so this checks what was saved and not what the store in
    // use still remembers.
    QVERIFY(!SourceFlagStore(flagFile).flagsOf(location(path), QStringLiteral("u")).contains(LockedDates));
    QVERIFY(unchanged(before, filesOf(dir.path())));
}

void TestThunderbirdAddressBook::seesChangesAfterAQuietPeriod()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abook.sqlite"));
    // Held by pointer and kept alive for the whole test, so the book can be written to while the
    // address book is watching it.
    auto book = std::make_unique<Book>(path, Layout::Current);
    book->addVCardCard(QStringLiteral("u1"), ThunderbirdBooks::vcard(QStringLiteral("u1"), QStringLiteral("Ann"), QStringLiteral("Lee")));
    QTemporaryDir data;
    SourceFlagStore flags(data.filePath(QStringLiteral("flags")));
    ThunderbirdAddressBook ab(location(path), flags);
    ab.setQuietPeriod(50);
    QSignalSpy changed(&ab, &AddressBook::changedExternally);
    // Something else in the profile folder is no reason to read the book.
    QFile other(dir.filePath(QStringLiteral("session.json")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("{}");
    other.close();
    // Four times the quiet period of 50 ms, long enough for a mistaken signal to arrive before the
    // count is checked.
    QTest::qWait(200);
    QCOMPARE(changed.count(), 0);
    book->addVCardCard(QStringLiteral("u2"), ThunderbirdBooks::vcard(QStringLiteral("u2"), QStringLiteral("Bo"), QStringLiteral("Berg"),
                                                                      {"BDAY:--0704"}));
    QVERIFY(changed.wait(3000));
    QCOMPARE(ab.people().size(), 2);
    QCOMPARE(birthday(ab.recordForUniqueId(QStringLiteral("u2"))), day(DateComponents::Undefined, 7, 4));
    // Touching the book without a change of its cards is no change.
    book->exec("UPDATE properties SET value = value WHERE card = 'u1'");
    // wait() returns false when its time runs out, so this passes only if no signal comes within
    // 400 ms, eight quiet periods after the write.
    QVERIFY(!changed.wait(400));
}

void TestThunderbirdAddressBook::showsTheBookWithThunderbirdWhenInstalled()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abook.sqlite"));
    { Book book(path, Layout::Current); }
    QTemporaryDir data;
    SourceFlagStore flags(data.filePath(QStringLiteral("flags")));
    ThunderbirdAddressBook ab(location(path), flags);
    const QByteArray oldPath = qgetenv("PATH");
    // With only the temporary folder on the search path, a Thunderbird installed on the machine
    // cannot influence the result.
    qputenv("PATH", QFile::encodeName(dir.path()));
    QCOMPARE(ab.showCommand(QStringLiteral("u")), std::nullopt);
    const QString program = dir.filePath(QStringLiteral("thunderbird"));
    QFile fake(program);
    QVERIFY(fake.open(QIODevice::WriteOnly));
    fake.write("#!/bin/sh\n");
    fake.close();
    fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The command opens the address book as a whole: the uid asked for does not appear in it, and
    // the book here has no cards.
    QCOMPARE(ab.showCommand(QStringLiteral("u")), (QStringList{program, QStringLiteral("-addressbook")}));
    // The environment belongs to the whole process, so the path is put back for whatever runs
    // next.
    qputenv("PATH", oldPath);
}

void TestThunderbirdAddressBook::theDatesReaderReadsWhatTheBookShows()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abook.sqlite"));
    {
        Book book(path, Layout::Current);
        book.addVCardCard(QStringLiteral("b"), ThunderbirdBooks::vcard(QStringLiteral("b"), QStringLiteral("Bea"), QStringLiteral("Berg"),
                                                                       {"BDAY:--0229", "ANNIVERSARY;PROP-ID=wed:20100612"}));
        book.addCard(QStringLiteral("a"), {{QStringLiteral("FirstName"), QStringLiteral("Ann")},
                                           {QStringLiteral("BirthYear"), QStringLiteral("1980")},
                                           {QStringLiteral("BirthMonth"), QStringLiteral("5")},
                                           {QStringLiteral("BirthDay"), QStringLiteral("12")}});
    }
    QTemporaryDir data;
    SourceFlagStore flags(data.filePath(QStringLiteral("flags")));
    // The flags are set directly in the store, without an address book, because the dates reader
    // takes them from the store it is given.
    QVERIFY(flags.setFlag(location(path), QStringLiteral("b"), Locked, qint64(1)));
    QVERIFY(flags.setFlag(location(path), QStringLiteral("b"), LockedDates, QStringList{QStringLiteral("wed")}));
    const QString damaged = dir.filePath(QStringLiteral("abook-1.sqlite"));
    QFile junk(damaged);
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(2048, 'j'));
    junk.close();

    // The result keeps one entry in files for each location, in the order asked. A damaged book
    // gives an empty entry and a problem, so the positions of the others do not shift.
    const VCardDatesReader::Result r = ThunderbirdDatesReader::read({location(path), location(damaged)}, &flags);
    QCOMPARE(r.paths, (std::vector<QString>{location(path), location(damaged)}));
    QCOMPARE(r.problems.size(), 1);
    QVERIFY(r.problems.first().startsWith(QStringLiteral("'%1': damaged").arg(location(damaged))));
    QCOMPARE(r.files[1].size(), size_t(0));
    const auto& people = r.files[0];
    QCOMPARE(people.size(), size_t(2));
    QCOMPARE(people[0].firstName, QStringLiteral("Ann"));
    QCOMPARE(people[0].birthday->year, 1980);
    // No stored flag reads as no value, which callers can tell apart from a stored 0.
    QVERIFY(!people[0].locked.has_value());
    QCOMPARE(people[1].lastName, QStringLiteral("Berg"));
    QCOMPARE(people[1].birthday->year, DateComponents::Undefined);
    QCOMPARE(people[1].locked, std::optional<qint64>(1));
    // The anniversary counts as locked because its PROP-ID, wed, is in the list stored under
    // LockedDates.
    QVERIFY(people[1].otherDates.first().listedLocked);
}

// The guiless main sets up a QCoreApplication, which gives the signal tests an event loop without
// needing a display.
QTEST_GUILESS_MAIN(TestThunderbirdAddressBook)
#include "tst_thunderbirdaddressbook.moc"
