// GNOME's address books against a real Evolution Data Server on a private session bus (see
// run-in-session): what the application reads, writes and follows, with a second program
// (edstool) as the other side.

#include "addressbook/abmultivalue.h"
#include "addressbook/sourceflagstore.h"
#include "addressbook/vcardpersons.h"
#include "carddav.h"
#include "eds/edsaddressbook.h"
#include "edstestbooks.h"
#include "formats/vcard/vcardcontact.h"
#include "../formats/vcard/vcardtestfiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// The keys under which a person's values carry our two flags. In the card that EDS stores, the
// same flags are the X-QUILLMERE-ACTIVE and X-QUILLMERE-LOCKED-DATES properties.
const QString Active = QStringLiteral("harbordyne.Quillmere.active");
const QString LockedDates = QStringLiteral("harbordyne.Quillmere.lockedOtherDates");

// What a person's events come from: the names, the birthday and each other date with its
// label, in card order.
QString date(const QVariant& d)
{
    // A variant that holds no DateComponents gives default ones and raises no error, so a missing
    // date shows up as a differing text in the comparison.
    const DateComponents c = d.value<DateComponents>();
    // The numbers are not padded: a BDAY of 1816-01-02 becomes 1816-1-2, the form that expected
    // texts must use.
    return QStringLiteral("%1-%2-%3").arg(c.year).arg(c.month).arg(c.day);
}

// withNames: a card in another charset than UTF-8 reaches EDS as bytes it takes for UTF-8, so
// that only its dates can be compared.
QStringList eventsOf(const ABValues& v, bool withNames)
{
    QStringList out;
    if (withNames)
        out << v.value(kABFirstNameProperty).toString() + u'|' + v.value(kABLastNameProperty).toString();
    // Listed only where the card has one, so a birthday lost on the way through EDS makes the two
    // lists differ in length.
    if (v.contains(kABBirthdayComponentsProperty))
        out << QStringLiteral("birthday ") + date(v.value(kABBirthdayComponentsProperty));
    // Without the property this is an empty multi-value and the loop adds nothing.
    const ABMultiValue others = v.value(kABOtherDateComponentsProperty).value<ABMultiValue>();
    for (qsizetype i = 0; i < others.count(); ++i)
        out << others.labelAtIndex(i) + u' ' + date(others.valueAtIndex(i));
    return out;
}

// The card's properties as before, but for what EDS sets on each write and our flags.
QStringList othersThanOurs(const QByteArray& card)
{
    // Properties are dropped by how they begin. A PROP-ID parameter that a save adds to some other
    // property stays in, so the caller strips it before comparing.
    QStringList kept;
    for (const QString& p : vCardProperties(card))
        if (!p.startsWith(QLatin1String("REV")) && !p.startsWith(QLatin1String("X-QUILLMERE-")))
            kept << p;
    return kept;
}

QByteArray cardText(const QStringList& lines)
{
    // The join puts a line break between the lines, and the last line gets its own. The tests also
    // use this to turn the lines printed by edstool back into one text they can search.
    return lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

} // namespace

// Each test makes its own book through edstool and opens it with EdsAddressBook, so that one side
// can check what the other did. The service and the flag store are shared by the tests and exist
// once initTestCase has run.
class TestEdsAddressBook : public QObject
{
    Q_OBJECT

    std::shared_ptr<EdsService> m_service;
    // Holds the card files for edstool and the flag store's file. Being declared before m_flags,
    // it is destroyed after it, so the folder outlives the store.
    QTemporaryDir m_scratch;
    // A pointer because the store's path is known only once the scratch folder has been checked.
    // Books get a reference to the store, so they must not outlive this object; the tests keep
    // them as locals.
    std::unique_ptr<SourceFlagStore> m_flags;

    // A new book of its own for a test, holding the cards of the file; their uids in order.
    QString newBook(const QString& name, const QString& file, QStringList* uids)
    {
        // An empty result means that the tool failed. With an empty file name the book stays empty
        // and uids is not touched, so only then may uids be null.
        bool ok = false;
        const QStringList book = EdsTestBooks::tool({QStringLiteral("new-book"), name}, &ok);
        if (!ok || book.isEmpty())
            return {};
        // Replaces the ok of the first call, so the return below tells whether the cards went in
        // as well. edstool prints one uid per card in the order of the file, which lets callers
        // pair them by index.
        if (!file.isEmpty())
            *uids = EdsTestBooks::tool({QStringLiteral("add"), book.first(), file}, &ok);
        return ok ? book.first() : QString();
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        // Gives an empty path if the file cannot be opened or takes fewer bytes than asked. The
        // file is closed when f goes out of scope, so edstool, a separate process, finds it
        // complete.
        const QString path = m_scratch.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return {};
        return path;
    }

    std::unique_ptr<EdsAddressBook> open(const QString& book)
    {
        // The location is the scheme followed by the book's uid, such as eds:abc for a book abc.
        auto ab = std::make_unique<EdsAddressBook>(m_service, QString(),
                                                   QStringList{QStringLiteral("eds:") + book}, *m_flags);
        // Changes are gathered for this long before they are reported. It has to stay well below
        // the 400 ms that tests wait for a report that must not come, and the 1000 ms they allow
        // for one that must.
        ab->setQuietPeriod(50);
        return ab;
    }

    // One ordinary card in a book of its own.
    QString oneCard(const QString& name, QString* uid)
    {
        // The card mixes what the application reads (names, birthday, a labelled date) with what
        // it must carry through a write untouched: a grouped property with its label, a phone
        // type, an unknown property with a parameter of its own, and an escaped comma.
        const QString file = writeFile(name + QStringLiteral(".vcf"),
                                       cardText({QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:3.0"),
                                                 QStringLiteral("UID:") + name, QStringLiteral("FN:Ada Byron"),
                                                 QStringLiteral("N:Byron;Ada;;;"), QStringLiteral("BDAY:1815-12-10"),
                                                 QStringLiteral("item1.X-ABDATE:1835-07-08"),
                                                 QStringLiteral("item1.X-ABLabel:_$!<Anniversary>!$_"),
                                                 QStringLiteral("TEL;TYPE=CELL:+44 20 7946 0000"),
                                                 QStringLiteral("X-UNKNOWN-THING;X-P=a-b:kept as it is"),
                                                 QStringLiteral("NOTE:first\\, second"), QStringLiteral("END:VCARD")}));
        // Stays empty if the tool fails; value(0) then gives an empty uid where at(0) would
        // assert. Callers check the returned book first.
        QStringList uids;
        const QString book = newBook(name, file, &uids);
        *uid = uids.value(0);
        return book;
    }

private Q_SLOTS:
    // Runs once before the tests. If a check in here fails, Qt Test runs none of them, so they can
    // rely on the service and the flag store.
    void initTestCase()
    {
        QVERIFY(m_scratch.isValid());
        m_service = EdsTestBooks::service();
        QVERIFY(m_service);
        m_flags = std::make_unique<SourceFlagStore>(m_scratch.filePath(QStringLiteral("flags")));
        QString error;
        const std::optional<QList<EdsBookInfo>> books = m_service->books(&error);
        QVERIFY2(books, qPrintable(error));
        // The built-in book is there at once.
        QVERIFY(books->contains(EdsBookInfo{QStringLiteral("system-address-book"), QStringLiteral("Personal")}));
    }

    void readsEveryDialect_data()
    {
        QTest::addColumn<QString>("path");
        // A corpus run reads the large collection in place of the fixtures, not in addition to
        // them.
        const QStringList files = VCardTestFiles::isCorpusRun() ? VCardTestFiles::corpus()
                                                                : VCardTestFiles::fixtures();
        for (const QString& path : files)
            QTest::newRow(qPrintable(QFileInfo(path).dir().dirName() + u'/' + QFileInfo(path).fileName()))
                << path;
    }

    void readsEveryDialect()
    {
        // Asked for again here because the data function only builds rows and cannot skip the test
        // for lack of a corpus.
        if (VCardTestFiles::isCorpusRun())
            QM_REQUIRE_VCARD_CORPUS();
        QFETCH(QString, path);
        const VCardFile file = VCardFile::parse(VCardTestFiles::read(path));
        // A card cut off before its END line is none that a program could store, and one
        // inside another (vCard 2.1's AGENT) is part of that one.
        QList<VCard> cards;
        // Keeps outer cards that have an END line. With an outer card at bytes 0 to 200 and
        // another at 50 to 90, the second begins before 200 and is dropped; a third at 200 is
        // kept. This relies on an outer card being listed before those inside it.
        for (const VCard& card : file.cards())
            if (card.endLineBegin >= 0 && (cards.isEmpty() || card.begin >= cards.last().end))
                cards.append(card);
        if (cards.isEmpty())
            QSKIP("holds no vCard");
        // Read as Latin-1 because every byte is valid there, whatever charset the file uses. A
        // file with one card inside another counts two BEGIN lines against one kept card and is
        // skipped.
        const qsizetype begins = QString::fromLatin1(file.bytes())
                                     .count(QRegularExpression(QStringLiteral("(?im)^BEGIN:VCARD\\s*$")));
        if (begins != cards.size())
            QSKIP("nests cards in cards, which every program splits its own way");
        // Bytes that are no UTF-8 decode to the replacement character. Names are then left out of
        // the comparison, but the dates still count.
        const bool utf8 = !QString::fromUtf8(file.bytes()).contains(QChar::ReplacementCharacter);
        QStringList uids;
        const QString book = newBook(QFileInfo(path).fileName(), path, &uids);
        QVERIFY(!book.isEmpty());
        // The loop below pairs card i with uid i, which holds only if EDS took each card as
        // exactly one contact.
        QCOMPARE(uids.size(), cards.size());
        const auto ab = open(book);
        QCOMPARE(ab->readProblems(), QStringList());
        QCOMPARE(ab->people().size(), cards.size());
        for (int i = 0; i < cards.size(); ++i) {
            // The expected values come from our parser reading the file directly, the actual ones
            // from the card after its way through EDS.
            const ABValues expected = VCardPersons::valuesFor(VCardContact::read(file, cards.at(i)));
            const ABPersonPtr person = ab->recordForUniqueId(EdsAddressBook::uniqueIdFor(book, uids.at(i)));
            QVERIFY(person);
            QCOMPARE(eventsOf(person->values(), utf8), eventsOf(expected, utf8));
        }
    }

    void writesAFlagAndKeepsEverythingElse()
    {
        QString uid;
        const QString book = oneCard(QStringLiteral("flagged"), &uid);
        QVERIFY(!book.isEmpty());
        QM_EDSTOOL_RUN(before, QStringLiteral("cat"), book, uid);
        const auto ab = open(book);
        // Set up before the write, so that a report arriving during the save would be counted too.
        QSignalSpy external(ab.get(), &AddressBook::changedExternally);
        const ABPersonPtr person = ab->recordForUniqueId(EdsAddressBook::uniqueIdFor(book, uid));
        QVERIFY(person);
        const ABMultiValue dates = person->valueForProperty(kABOtherDateComponentsProperty).value<ABMultiValue>();
        QCOMPARE(dates.count(), 1);
        QVERIFY(person->setValue(qint64(0), Active));
        // The locked dates are named by their multi-value identifiers and not by position, so the
        // identifier has to be stored along with the flag.
        QVERIFY(person->setValue(QStringList{dates.identifierAtIndex(0)}, LockedDates));
        QVERIFY(ab->hasUnsavedChanges());
        QVERIFY(ab->save());
        QVERIFY(!ab->hasUnsavedChanges());
        QCOMPARE(ab->writeProblems(), QStringList());

        // Read through edstool, so this checks what EDS holds and not what our own objects
        // remember.
        QM_EDSTOOL_RUN(after, QStringLiteral("cat"), book, uid);
        const QByteArray card = cardText(after);
        QVERIFY2(card.contains("X-QUILLMERE-ACTIVE:0"), card.constData());
        QVERIFY2(card.contains("X-QUILLMERE-LOCKED-DATES:"), card.constData());
        // The date's identifier is written down with the flag that names it.
        QVERIFY2(card.contains("PROP-ID="), card.constData());
        QStringList beforeProperties = othersThanOurs(cardText(before));
        QStringList afterProperties;
        // Taken by value since remove() edits the string in place. It turns
        // X-ABDATE;PROP-ID=p1:1835-07-08 back into X-ABDATE:1835-07-08; any other difference still
        // fails the comparison.
        for (QString p : othersThanOurs(card))
            afterProperties << p.remove(QRegularExpression(QStringLiteral(";PROP-ID=[^;:]*")));
        QCOMPARE(afterProperties, beforeProperties);

        // Our own write comes back from EDS, and is no change of another program's.
        QTest::qWait(400);
        QCOMPARE(external.count(), 0);
        // A book opened anew reads the flags back.
        const auto again = open(book);
        // The second book has to give the date the same identifier as the first did, or the stored
        // lock would name a date that no longer exists.
        const ABPersonPtr reread = again->recordForUniqueId(person->uniqueId());
        QVERIFY(reread);
        QCOMPARE(reread->valueForProperty(Active), QVariant(qint64(0)));
        QCOMPARE(reread->valueForProperty(LockedDates).toStringList(), QStringList{dates.identifierAtIndex(0)});
    }

    void followsAnotherProgramWithinASecond()
    {
        QString uid;
        const QString book = oneCard(QStringLiteral("followed"), &uid);
        QVERIFY(!book.isEmpty());
        const auto ab = open(book);
        QSignalSpy external(ab.get(), &AddressBook::changedExternally);
        const QString id = EdsAddressBook::uniqueIdFor(book, uid);
        QM_EDSTOOL_RUN(set, QStringLiteral("set"), book, uid, QStringLiteral("BDAY"), QStringLiteral("1816-01-02"));
        // Runs the event loop while it waits, which the notice from EDS needs in order to arrive.
        QTRY_VERIFY_WITH_TIMEOUT(external.count() > 0, 1000);
        // The record is looked up again by its id, so the check does not depend on an older
        // pointer being updated.
        QCOMPARE(date(ab->recordForUniqueId(id)->valueForProperty(kABBirthdayComponentsProperty)),
                 QStringLiteral("1816-1-2"));

        // A change that does not touch what we read is none.
        external.clear();
        QM_EDSTOOL_RUN(note, QStringLiteral("set"), book, uid, QStringLiteral("NOTE"), QStringLiteral("other"));
        QTest::qWait(400);
        QCOMPARE(external.count(), 0);

        // The card has no UID, so the one that edstool prints is the only way to find the person
        // afterwards. Its birthday is in the form without dashes.
        const QString more = writeFile(QStringLiteral("more.vcf"),
                                       cardText({QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:3.0"),
                                                 QStringLiteral("FN:Grace Hopper"), QStringLiteral("N:Hopper;Grace;;;"),
                                                 QStringLiteral("BDAY:19061209"), QStringLiteral("END:VCARD")}));
        QM_EDSTOOL_RUN(added, QStringLiteral("add"), book, more);
        QTRY_COMPARE_WITH_TIMEOUT(ab->people().size(), 2, 1000);
        QVERIFY(ab->recordForUniqueId(EdsAddressBook::uniqueIdFor(book, added.value(0))));
    }

    void keepsAChangeMadeBetweenOurFetchAndOurWrite()
    {
        QString uid;
        const QString book = oneCard(QStringLiteral("collided"), &uid);
        QVERIFY(!book.isEmpty());
        const auto ab = open(book);
        // Counts the calls of the hook, which runs after our fetch and before our write. Call one
        // finds 0 and changes the note through edstool; call two finds 1 and lets the write pass.
        // A final count of 2 thus proves exactly one retry.
        int collisions = 0;
        ab->setBeforeSend([&](const QString&) {
            // The first time only: the second round must go through.
            bool ok = true;
            if (collisions++ == 0)
                EdsTestBooks::tool({QStringLiteral("set"), book, uid, QStringLiteral("NOTE"),
                                    QStringLiteral("written meanwhile")}, &ok);
            QVERIFY(ok);
        });
        const ABPersonPtr person = ab->recordForUniqueId(EdsAddressBook::uniqueIdFor(book, uid));
        QVERIFY(person->setValue(qint64(0), Active));
        QVERIFY(ab->save());
        QCOMPARE(collisions, 2);
        QM_EDSTOOL_RUN(after, QStringLiteral("cat"), book, uid);
        const QByteArray card = cardText(after);
        // Both changes must be in the one card: the retry applied our flag to a freshly fetched
        // card and did not send the older copy.
        QVERIFY2(card.contains("NOTE:written meanwhile"), card.constData());
        QVERIFY2(card.contains("X-QUILLMERE-ACTIVE:0"), card.constData());
    }

    void namesABookItCannotOpen()
    {
        const auto ab = open(QStringLiteral("no-such-book"));
        QCOMPARE(ab->people().size(), 0);
        // Opening does not throw or give null. The failure is one readable line that begins with
        // the location in quotes.
        QCOMPARE(ab->readProblems().size(), 1);
        QVERIFY2(ab->readProblems().first().startsWith(QLatin1String("'eds:no-such-book': ")),
                 qPrintable(ab->readProblems().first()));
    }

    void everyBookIsReadThroughTheSchemeAlone()
    {
        QString uid;
        const QString book = oneCard(QStringLiteral("among-all"), &uid);
        // A location of the scheme with no uid after it stands for all address books of the
        // service.
        EdsAddressBook all(m_service, QString(), {QStringLiteral("eds:")}, *m_flags);
        QVERIFY(all.recordForUniqueId(EdsAddressBook::uniqueIdFor(book, uid)));
        const QList<EdsBookInfo> books = all.openBooks();
        QCOMPARE(books.first().uid, QStringLiteral("system-address-book"));
        // Books made by other tests are in the list too, so this looks for its own and does not
        // compare the number.
        QVERIFY(std::any_of(books.begin(), books.end(), [&](const EdsBookInfo& b) { return b.uid == book; }));
    }
};

QTEST_GUILESS_MAIN(TestEdsAddressBook)
#include "tst_edsaddressbook.moc"
