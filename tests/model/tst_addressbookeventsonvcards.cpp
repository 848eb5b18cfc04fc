// The address-book events against real vCard files in a temporary folder.

#include "model/qmanniversary.h"
#include "model/qmbirthday.h"
#include "addressbook/vcardaddressbook.h"
#include "settings/settingskeys.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that can't be opened reads as empty, so the comparisons in the tests fail instead of
// passing by accident.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Mixes the forms the tests rely on: a birthday whose year is marked as omitted, a preferred
// address that isn't the first, labels given by item groups and by type, and two other dates.
const QByteArray Alice =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//Mac OS X 10.15.7//EN\r\n"
    "N:Liddell;Alice;Marie;;\r\nFN:Alice Marie Liddell\r\n"
    "item1.EMAIL;type=INTERNET:alice@home.example\r\n"
    "item2.EMAIL;type=INTERNET;type=pref:alice@example.org\r\nitem2.X-ABLabel:_$!<Other>!$_\r\n"
    "EMAIL;type=INTERNET;type=WORK:alice@work.example\r\n"
    "BDAY;X-APPLE-OMIT-YEAR=1604:1604-05-04\r\n"
    "item3.X-ABDATE;type=pref:1890-11-26\r\nitem3.X-ABLabel:_$!<Anniversary>!$_\r\n"
    "item4.X-ABDATE:1898-01-14\r\nitem4.X-ABLabel:Tea party\r\n"
    "UID:alice\r\nEND:VCARD\r\n";
// Differs from Alice's card in its bare line feeds, version 4.0 and compact date. Both flags hold
// 2, which valuesOfTwo reads back.
const QByteArray Ann =
    "BEGIN:VCARD\nVERSION:4.0\nUID:ann\nFN:Ann Lee\nN:Lee;Ann;;;\nNICKNAME:Annie\n"
    "BDAY:19800304\nX-QUILLMERE-ACTIVE:2\nX-QUILLMERE-LOCKED:2\nEND:VCARD\n";

} // namespace

// The tests make events straight from the book's people, without a store, change them through
// their setters and then read the files back to see what was written.
class TestAddressBookEventsOnVCards : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Made anew for each test, while the folder above is shared by all of them.
    std::unique_ptr<ScopedSettings> m_settings;
    // What a store over these settings lends its events.
    EventSettings m_eventSettings;
    // Events reach their person through the book, so this must be set before any event is made or
    // asked for a value.
    std::unique_ptr<VCardAddressBook> m_book;

    VCardAddressBook& book() { return *m_book; }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    // Events in the store's order: per person the birthday, then each other date in order.
    QMEventList eventsInOrder()
    {
        // Every call makes new event objects. With the cards from init, index 0 is Alice's
        // birthday, 1 her anniversary, 2 the tea party, 3 Ann and 4 Bob; the tests below depend on
        // these positions.
        QMEventList events;
        for (const ABPersonPtr& person : book().people()) {
            if (person->valueForProperty(kABBirthdayComponentsProperty).isValid())
                events.append(QMBirthday::eventWithABPerson(*person));
            // A person without other dates yields an empty multi-value, so the loop adds nothing
            // for Ann and Bob.
            const ABMultiValue dates =
                person->valueForProperty(kABOtherDateComponentsProperty).value<ABMultiValue>();
            for (qsizetype i = 0; i < dates.count(); ++i)
                events.append(
                    QMAnniversary::anniversaryWithABPerson(*person, dates.identifierAtIndex(i)));
        }
        return events;
    }

private Q_SLOTS:
    // The folder lasts for the whole run, so files left by the previous test are deleted before
    // the cards are written afresh.
    void init()
    {
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(m_dir.filePath(name));
        write(file("alice.vcf"), Alice);
        write(file("bob.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:bob\r\nN:Marley;Bob;;;\r\nBDAY:--"
                               "0206\r\nEND:VCARD\r\n");
        write(file("ann.vcf"), Ann);
        m_settings = std::make_unique<ScopedSettings>();
        m_eventSettings = EventSettings::of(m_settings->store());
        // Events are handed the address of m_eventSettings. Assigning to the same object lets an
        // event that already exists see a changed setting without being given a new pointer.
        connect(&m_settings->store(), &SettingsStore::valueChanged, this,
                [this] { m_eventSettings = EventSettings::of(m_settings->store()); });
        m_book = std::make_unique<VCardAddressBook>(QStringList{m_dir.path()});
        // The tests change files through the events or call reload themselves, so none of them
        // waits for the book to notice a change on disk.
        m_book->setQuietPeriod(60000);
    }

    void cleanup()
    {
        m_book.reset();
        m_settings.reset();
        // The default locale applies to the whole process, so the Japanese one set by a test would
        // otherwise change how names are put together in later tests.
        QLocale::setDefault(QLocale::c());
    }

    void eventsInTheOrderOfPeopleAndEntries()
    {
        QStringList names;
        for (const QMEventPtr& e : eventsInOrder())
            names.append(e->name() + u' ' + e->dateComponents()->toString());
        QCOMPARE(names, (QStringList{"Alice Marie Liddell --05-04",
                                     "Alice Marie Liddell (Anniversary) 1890-11-26",
                                     "Alice Marie Liddell (Tea party) 1898-01-14",
                                     "Ann Lee 1980-03-04", "Bob Marley --02-06"}));
        // The 1604 in Alice's birthday line is marked as omitted, so the event counts as having no
        // year and prints as --05-04.
        QVERIFY(eventsInOrder().first()->noYear());
    }

    void namesOrderingAndNickname()
    {
        const auto ann = QMBirthday::eventWithABPerson(*book().recordForUniqueId("ann"));
        ann->setEventSettings(&m_eventSettings);
        QCOMPARE(ann->name(), QStringLiteral("Ann Lee"));
        // Under a Japanese locale the family name comes first, giving Lee Ann from the same card.
        QLocale::setDefault(QLocale(QStringLiteral("ja_JP")));
        QCOMPARE(QMBirthday::eventWithABPerson(*book().recordForUniqueId("ann"))->name(),
                 QStringLiteral("Lee Ann"));
        // The change passes through the connection made in init into m_eventSettings, so the
        // existing event answers with the nickname at once.
        m_settings->store().setBool(true, Keys::UseNickname);
        QCOMPARE(ann->name(), QStringLiteral("Annie"));
    }

    // The two flags read a 2 differently: active takes it as set, locked as not set. Locking then
    // replaces the 2 with 1 and keeps the card's bare line feeds.
    void valuesOfTwo()
    {
        const auto ann = QMBirthday::eventWithABPerson(*book().recordForUniqueId("ann"));
        QVERIFY(ann->active());
        QVERIFY(!ann->locked());
        ann->setLocked(true);
        QVERIFY(read(file("ann.vcf")).contains("\nX-QUILLMERE-LOCKED:1\n"));
        QVERIFY(ann->locked());
    }

    void deactivatingAnOtherDateAndBack()
    {
        QMEventList events = eventsInOrder();
        // The cast is unchecked and is right only because index 2 is the tea party, one of Alice's
        // other dates.
        auto tea = std::static_pointer_cast<QMAnniversary>(events.at(2));
        const QString id = tea->addressBookValueIdentifier();
        tea->setActive(false);
        // Both dates belong to the same card, so switching off one must leave its neighbour
        // active.
        QVERIFY(!tea->active() && events.at(1)->active());
        // The expected file is the original card with two edits: the date line gains its
        // identifier as PROP-ID, and a line naming that identifier goes in before END:VCARD.
        // Comparing whole files shows that every other byte is preserved.
        QByteArray expected = Alice;
        const QByteArray flagLine = "X-QUILLMERE-INACTIVE-DATES:" + id.toLatin1() + "\r\n";
        expected.replace("item4.X-ABDATE:",
                         QByteArray("item4.X-ABDATE;PROP-ID=" + id.toLatin1() + ':'));
        expected.replace("END:VCARD", QByteArray(flagLine + "END:VCARD"));
        QCOMPARE(read(file("alice.vcf")), expected);

        tea->setActive(true);
        QVERIFY(tea->active());
        // Only the list of inactive dates disappears. PROP-ID stays on the date line.
        expected.replace(flagLine, "");
        QCOMPARE(read(file("alice.vcf")), expected);

        // The entry keeps its identity across a fresh read, a date change and a lock.
        tea->setLocked(true);
        tea->setDateComponents(DateComponents(1898, 1, 15, Calendar::gregorian()));
        // The second book knows only what is in the files, so finding the date by the old
        // identifier shows that the identifier was stored, even though the day has moved from 14
        // to 15 January.
        m_book = std::make_unique<VCardAddressBook>(QStringList{m_dir.path()});
        const auto again =
            QMAnniversary::anniversaryWithABPerson(*book().recordForUniqueId("alice"), id);
        QVERIFY(again->isEqual(*tea));
        QVERIFY(again->locked());
        QCOMPARE(again->dateComponents()->toString(), QStringLiteral("1898-01-15"));
        QCOMPARE(again->name(), QStringLiteral("Alice Marie Liddell (Tea party)"));
    }

    // A date without a year is written in the style the card already had: Alice's keeps the 1604
    // marker, Bob's stays --0207. Once a year is given, Alice's line loses the marker and becomes
    // a plain 1852-05-04.
    void birthdayDatesGoBackInTheCardsForm()
    {
        const auto alice = QMBirthday::eventWithABPerson(*book().recordForUniqueId("alice"));
        alice->setDateComponents(
            DateComponents(DateComponents::Undefined, 5, 5, Calendar::gregorian()));
        QVERIFY(read(file("alice.vcf")).contains("\r\nBDAY;X-APPLE-OMIT-YEAR=1604:1604-05-05\r\n"));
        alice->setDateComponents(DateComponents(1852, 5, 4, Calendar::gregorian()));
        QVERIFY(read(file("alice.vcf")).contains("\r\nBDAY:1852-05-04\r\n"));
        QCOMPARE(alice->dateComponents()->toString(), QStringLiteral("1852-05-04"));
        const auto bob = QMBirthday::eventWithABPerson(*book().recordForUniqueId("bob"));
        bob->setDateComponents(
            DateComponents(DateComponents::Undefined, 2, 7, Calendar::gregorian()));
        QVERIFY(read(file("bob.vcf")).contains("\r\nBDAY:--0207\r\n"));
    }

    // The card lists home, the preferred address, then work. The preferred one moves to the front
    // and the others keep their order. Labels lose their wrapping, an address without one gets an
    // empty string, and type=WORK reads as Work.
    void primaryEmailFirst()
    {
        const auto alice = QMBirthday::eventWithABPerson(*book().recordForUniqueId("alice"));
        using Pairs = QList<std::pair<QString, QString>>;
        QCOMPARE(alice->emailAddressesAndLabels(), (Pairs{{"alice@example.org", "Other"},
                                                          {"alice@home.example", ""},
                                                          {"alice@work.example", "Work"}}));
    }

    // An event looks its person up by UID when asked, so it outlives the person: the name comes
    // back empty and a message is logged.
    void aPersonRemovedAfterTheEventsWereMade()
    {
        const QMEventList events = eventsInOrder();
        QVERIFY(QFile::remove(file("alice.vcf")));
        QVERIFY(book().reload({file("alice.vcf")}, false));
        // Must exist before the name is asked for, since that call writes the message.
        LogCapture log;
        QCOMPARE(events.first()->name(), QString());
        QVERIFY(
            log.contains(QStringLiteral("ABRecord for UID 'alice' nil or not of class ABPerson")));
        // Ann's event, made in the same pass, still works after the reload.
        QCOMPARE(events.at(3)->name(), QStringLiteral("Ann Lee"));
    }
};

// Nothing here shows a window, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestAddressBookEventsOnVCards)
#include "tst_addressbookeventsonvcards.moc"
