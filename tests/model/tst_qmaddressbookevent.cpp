/*
 * Tests birthdays and anniversaries that are views onto a person in an address book, using a book
 * held in memory. An event finds its data through the person, so most tests change the person or
 * the book and then ask an existing event again, or set something on the event and look at the
 * person, the save count and the log. Anniversaries are found by the identifier of their entry
 * among the person's other dates. Each test function and data row starts with new settings and an
 * empty book from init(), and m_eventSettings follows the store while the test runs.
 */
#include "memoryaddressbook.h"
#include "model/qmanniversary.h"
#include "model/qmbirthday.h"
#include "addressbook/ablabels.h"
#include "platform/localization.h"
#include "settings/settingskeys.h"
#include "testenvironment.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace {

// Stored and expected dates are both built here with the same calendar, so comparing whole
// DateComponents values does not fail over a calendar that differs.
DateComponents day(qint64 y, qint64 m, qint64 d)
{
    return DateComponents(y, m, d, Calendar::gregorian());
}

// The tuples name the identifier first because the tests refer to entries by it; append() takes
// value, label and identifier in that order.
ABMultiValue otherDates(const QList<std::tuple<QString, QString, DateComponents>>& entries)
{
    ABMultiValue v;
    for (const auto& [id, label, date] : entries)
        v.append(QVariant::fromValue(date), label, id);
    return v;
}

// Short names for the custom properties. A birthday keeps each flag as an integer on the person,
// while anniversaries share one list of identifiers per flag.
const QString Active = QMAddressBookEvent::ActiveProperty;
const QString Locked = QMAddressBookEvent::LockedProperty;
const QString Inactive = QMAddressBookEvent::InactiveOtherDatesProperty;
const QString LockedDates = QMAddressBookEvent::LockedOtherDatesProperty;

} // namespace

class TestQMAddressBookEvent : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScopedSettings> m_settings;
    // What a store over these settings lends its events.
    EventSettings m_eventSettings;
    // Owns the book. The plain pointer below borrows it, so whoever replaces this one must set
    // m_book again, as birthdayFlags() does.
    std::unique_ptr<MemoryAddressBook> m_ownBook;
    MemoryAddressBook* m_book = nullptr;

    // The standard person of these tests: one birthday and two other dates, "wedding" with a
    // built-in label and "met" with a label of the user's own. The identifiers are what the
    // anniversary tests pass on. It has to be called after init(), since it adds to the current
    // book.
    ABPersonPtr ann()
    {
        return m_book->addPerson(
            QStringLiteral("ann"),
            {{kABFirstNameProperty, QStringLiteral("Ann")},
             {kABLastNameProperty, QStringLiteral("Lee")},
             {kABBirthdayComponentsProperty, QVariant::fromValue(day(1980, 3, 4))},
             {kABOtherDateComponentsProperty,
              QVariant::fromValue(
                  otherDates({{"wedding", kABAnniversaryLabel, day(2005, 6, 7)},
                              {"met", QStringLiteral("First met"), day(2001, 2, 3)}}))}});
    }

private Q_SLOTS:
    // QTest calls this before each test function and each data row, so no flag, person or save
    // count carries over from one to the next.
    void init()
    {
        m_settings = std::make_unique<ScopedSettings>();
        m_eventSettings = EventSettings::of(m_settings->store());
        // Events hold the address of m_eventSettings, which is itself a snapshot. Renewing it in
        // place on each change lets a test alter the store and ask an event again without passing
        // the settings anew. The connection ends with the store that sends the signal.
        connect(&m_settings->store(), &SettingsStore::valueChanged, this,
                [this] { m_eventSettings = EventSettings::of(m_settings->store()); });
        m_ownBook = std::make_unique<MemoryAddressBook>();
        m_book = m_ownBook.get();
    }

    // QTest runs this after a failed test too. Removing the localization here matters because
    // anniversaryNamesCarryTheLocalisedLabel() installs German, and later tests expect English
    // labels such as "Work" and "Home".
    void cleanup()
    {
        m_ownBook.reset();
        m_settings.reset();
        Localization::uninstall();
    }

    void names_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<bool>("useNickname");
        QTest::addColumn<bool>("lastNameFirst");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Ann Lee") << "Ann"
                                 << ""
                                 << "Lee"
                                 << "Annie" << false << false << "Ann Lee";
        // The ordering belongs to the book, so the same card gives "Ann Lee" in the row above and
        // "Lee Ann" here.
        QTest::newRow("last name first") << "Ann"
                                         << ""
                                         << "Lee"
                                         << "" << false << true << "Lee Ann";
        QTest::newRow("nickname") << "Ann"
                                  << ""
                                  << "Lee"
                                  << "Annie" << true << false << "Annie";
        QTest::newRow("empty nickname") << "Ann"
                                        << ""
                                        << "Lee"
                                        << "" << true << false << "Ann Lee";
        // Last name first moves the last name alone to the front; first and middle name keep their
        // order.
        QTest::newRow("middle name, last first") << "Ann"
                                                 << "Marie"
                                                 << "Lee"
                                                 << "" << false << true << "Lee Ann Marie";
        // A part that is missing must not leave a stray space beside the one that is there.
        QTest::newRow("only a last name") << ""
                                          << ""
                                          << "Lee"
                                          << "" << false << false << "Lee";
        QTest::newRow("no name") << ""
                                 << ""
                                 << ""
                                 << "" << true << false << "";
    }

    void names()
    {
        QFETCH(QString, first);
        QFETCH(QString, middle);
        QFETCH(QString, last);
        QFETCH(QString, nickname);
        QFETCH(bool, useNickname);
        QFETCH(bool, lastNameFirst);
        QFETCH(QString, expected);
        // Switch and ordering are set up before the event exists; the next test covers changes
        // made afterwards.
        m_settings->store().setBool(useNickname, Keys::UseNickname);
        m_book->setNameOrdering(lastNameFirst ? kABLastNameFirst : kABFirstNameFirst);
        ABValues values{{kABFirstNameProperty, first},
                        {kABMiddleNameProperty, middle},
                        {kABLastNameProperty, last}};
        // Rows with nothing in this column leave the property out entirely, so they test a card
        // that has no nickname.
        if (!nickname.isEmpty())
            values.insert(kABNicknameProperty, nickname);
        const auto event =
            QMBirthday::eventWithABPerson(*m_book->addPerson(QStringLiteral("p"), values));
        event->setEventSettings(&m_eventSettings);
        QCOMPARE(event->name(), expected);
        QCOMPARE(event->phoneticName(), QString());
        // Without a phonetic name, the name as shown also serves for sorting.
        QCOMPARE(event->sortName(), expected);
    }

    // Names are worked out on first request and kept in the event. A change to the person discards
    // them, while a change of ordering or nickname switch has to take effect although the person
    // stays the same. The steps build on one another, so their order matters.
    void namesAreKeptUntilThePersonChanges()
    {
        const ABPersonPtr person = ann();
        m_book->setNameOrdering(kABFirstNameFirst);
        // Just one phonetic part is set, and it makes up the whole phonetic name, which then takes
        // precedence for sorting.
        person->setValue(QStringLiteral("Rye"), kABLastNamePhoneticProperty);
        const auto event = QMBirthday::eventWithABPerson(*person);
        event->setEventSettings(&m_eventSettings);
        QCOMPARE(event->name(), QStringLiteral("Ann Lee"));
        QCOMPARE(event->phoneticName(), QStringLiteral("Rye"));
        QCOMPARE(event->sortName(), QStringLiteral("Rye"));
        // Asking for the name above has filled the cache.
        QCOMPARE(event->cachedName(), std::optional<QString>(QStringLiteral("Ann Lee")));
        person->setValue(QStringLiteral("Anne"), kABFirstNameProperty);
        // The change of the first name must empty the cache at once, before anyone asks again;
        // otherwise name() would go on giving "Ann Lee".
        QCOMPARE(event->cachedName(), std::nullopt);
        QCOMPARE(event->name(), QStringLiteral("Anne Lee"));
        // Removing a value has to discard cached names just as setting one does: sorting falls
        // back from "Rye" to the ordinary name.
        person->removeValueForProperty(kABLastNamePhoneticProperty);
        QCOMPARE(event->sortName(), QStringLiteral("Anne Lee"));
        m_settings->store().setBool(true, Keys::UseNickname);
        QCOMPARE(event->name(), QStringLiteral("Anne Lee"));
        // The optional holds an empty string instead of being nullopt. That records that the card
        // was searched and has no nickname, so the search need not be repeated.
        QCOMPARE(event->cachedNickname(), std::optional<QString>(QString()));
        person->setValue(QStringLiteral("Annie"), kABNicknameProperty);
        QCOMPARE(event->name(), QStringLiteral("Annie"));
        // The name ordering and the nickname switch are read when the name is asked for.
        m_settings->store().setBool(false, Keys::UseNickname);
        m_book->setNameOrdering(kABLastNameFirst);
        QCOMPARE(event->name(), QStringLiteral("Lee Anne"));
        {
            // While this scope lives, the name settings stay as they were when it began. The
            // switch set inside it does reach the store and m_eventSettings, yet the name stays
            // "Lee Anne" until the closing brace, after which the nickname appears.
            const QMAddressBookEvent::NameSettingsScope pinned(m_eventSettings);
            m_settings->store().setBool(true, Keys::UseNickname);
            QCOMPARE(event->name(), QStringLiteral("Lee Anne"));
        }
        QCOMPARE(event->name(), QStringLiteral("Annie"));
    }

    void anniversaryNamesCarryTheLocalisedLabel()
    {
        const ABPersonPtr person = ann();
        const auto wedding =
            QMAnniversary::anniversaryWithABPerson(*person, QStringLiteral("wedding"));
        const auto met = QMAnniversary::anniversaryWithABPerson(*person, QStringLiteral("met"));
        QCOMPARE(wedding->name(), QStringLiteral("Ann Lee (Anniversary)"));
        QCOMPARE(met->name(), QStringLiteral("Ann Lee (First met)"));
        // German is installed after both events exist and have given their names. Label and name
        // must change all the same, so the localised text may not be held from the first request.
        Localization::install(QLocale(QStringLiteral("de_DE")));
        QCOMPARE(wedding->label(), QStringLiteral("Jahrestag"));
        QCOMPARE(wedding->name(), QStringLiteral("Ann Lee (Jahrestag)"));
        QCOMPARE(ABLocalizedPropertyOrLabel(kABOtherLabel), QStringLiteral("Andere"));
        // A label in the address book's marker form comes back as the bare word between the
        // markers. This one stays in English although German is installed, whereas the label
        // checked before it is translated.
        QCOMPARE(ABLocalizedPropertyOrLabel(QStringLiteral("_$!<Spouse>!$_")),
                 QStringLiteral("Spouse"));
        QCOMPARE(wedding->type(), quint32(AnniversaryType));
        QCOMPARE(wedding->storeLocation(), quint32(AddressBookLocation));
    }

    void datesFollowTheEntry()
    {
        const ABPersonPtr person = ann();
        const auto birthday = QMBirthday::eventWithABPerson(*person);
        const auto wedding =
            QMAnniversary::anniversaryWithABPerson(*person, QStringLiteral("wedding"));
        QCOMPARE(birthday->dateComponents(), std::optional(day(1980, 3, 4)));
        QCOMPARE(wedding->dateComponents(), std::optional(day(2005, 6, 7)));
        // Another entry appears in front: the anniversary follows its identifier.
        ABMultiValue dates =
            person->valueForProperty(kABOtherDateComponentsProperty).value<ABMultiValue>();
        // The wedding moves from index 0 to index 1 here. An event that remembered its index would
        // now report 9 September 1999, the date of the entry put in front.
        ABMultiValue grown = otherDates({{"new", kABOtherLabel, day(1999, 9, 9)}});
        for (qsizetype i = 0; i < dates.count(); ++i)
            grown.append(dates.valueAtIndex(i), dates.labelAtIndex(i), dates.identifierAtIndex(i));
        person->setValue(QVariant::fromValue(grown), kABOtherDateComponentsProperty);
        person->setValue(QVariant::fromValue(day(1981, 1, 1)), kABBirthdayComponentsProperty);
        QCOMPARE(wedding->dateComponents(), std::optional(day(2005, 6, 7)));
        QCOMPARE(birthday->dateComponents(), std::optional(day(1981, 1, 1)));
        // The clock is not pinned, so no fixed number can be expected. An event made just now
        // shows whether the older one still counts from the former date.
        QCOMPARE(birthday->age(), QMBirthday::eventWithABPerson(*person)->age());
        // The entry is gone: so is the date.
        person->setValue(QVariant::fromValue(otherDates({{"new", kABOtherLabel, day(1999, 9, 9)}})),
                         kABOtherDateComponentsProperty);
        QCOMPARE(wedding->dateComponents(), std::nullopt);
        // An event without any date also counts as one without a year.
        QVERIFY(wedding->noYear());
    }

    void settingDates()
    {
        const ABPersonPtr person = ann();
        const auto birthday = QMBirthday::eventWithABPerson(*person);
        const auto wedding =
            QMAnniversary::anniversaryWithABPerson(*person, QStringLiteral("wedding"));
        // Setting the date that is already stored must not write to the book, which the save count
        // of 0 confirms for both kinds of event.
        birthday->setDateComponents(day(1980, 3, 4));
        wedding->setDateComponents(day(2005, 6, 7));
        QCOMPARE(m_book->saveCount(), 0);

        birthday->setDateComponents(day(1980, 3, 5));
        // Leaving out the year is a change like any other, and the undefined year must come back
        // undefined.
        wedding->setDateComponents(day(DateComponents::Undefined, 6, 8));
        QCOMPARE(m_book->saveCount(), 2);
        QCOMPARE(birthday->dateComponents(), std::optional(day(1980, 3, 5)));
        QCOMPARE(person->valueForProperty(kABBirthdayComponentsProperty).value<DateComponents>(),
                 day(1980, 3, 5));
        QCOMPARE(wedding->dateComponents(), std::optional(day(DateComponents::Undefined, 6, 8)));

        // Capturing starts here, so the log holds the three refused changes and nothing from the
        // steps before.
        LogCapture log;
        m_book->setRefusesWrites(true);
        birthday->setDateComponents(day(1970, 1, 1));
        wedding->setDateComponents(day(1970, 1, 1));
        // No entry has this identifier, so the change fails at the lookup, before anything is
        // written. That gives it a message different from the one for the wedding, whose entry
        // exists but cannot be set.
        QMAnniversary::anniversaryWithABPerson(*person, QStringLiteral("gone"))
            ->setDateComponents(day(1970, 1, 1));
        QCOMPARE(
            log.lines(),
            (QStringList{QStringLiteral("Could not save AddressBook"),
                         QStringLiteral("QMAnniversary-setDate: setting ABPerson property failed"),
                         QStringLiteral("QMAnniversary-setDate: index not found")}));
        // After a refused write the event must go on showing what the book holds, 5 March 1980,
        // and not the date it was asked to set.
        QCOMPARE(birthday->dateComponents(), std::optional(day(1980, 3, 5)));
        QCOMPARE(m_book->saveCount(), 2);
    }

    // Each row gives the raw property values, whether the book defines the properties at all, and
    // the flags that the event should report.
    void birthdayFlags_data()
    {
        QTest::addColumn<QVariant>("active");
        QTest::addColumn<QVariant>("locked");
        QTest::addColumn<bool>("defined");
        QTest::addColumn<bool>("isActive");
        QTest::addColumn<bool>("isLocked");
        QTest::newRow("absent") << QVariant() << QVariant() << true << true << false;
        QTest::newRow("0 and 1") << QVariant(qint64(0)) << QVariant(qint64(1)) << true << false
                                 << true;
        // The two flags treat unexpected numbers differently: 2 counts as active but not as
        // locked. An unknown value thus leads to the same state as an absent one.
        QTest::newRow("2 and 2") << QVariant(qint64(2)) << QVariant(qint64(2)) << true << true
                                 << false;
        // The stored values are the same as in the row "0 and 1", but the book does not know the
        // properties, so the event reports the defaults, active and unlocked.
        QTest::newRow("undefined properties")
            << QVariant(qint64(0)) << QVariant(qint64(1)) << false << true << false;
    }

    void birthdayFlags()
    {
        QFETCH(QVariant, active);
        QFETCH(QVariant, locked);
        QFETCH(bool, defined);
        QFETCH(bool, isActive);
        QFETCH(bool, isLocked);
        // Defines both properties in the book that init() made. The rows marked as undefined give
        // up that book further down.
        m_book->addPropertiesAndTypes({{Active, kABIntegerProperty}, {Locked, kABIntegerProperty}});
        ABValues values{{kABBirthdayComponentsProperty, QVariant::fromValue(day(1980, 3, 4))}};
        if (active.isValid())
            values.insert(Active, active);
        if (locked.isValid())
            values.insert(Locked, locked);
        // Starts over with a new book that has no custom properties. m_book has to follow at once,
        // since the book it pointed to is destroyed by the assignment.
        if (!defined) {
            m_ownBook = std::make_unique<MemoryAddressBook>();
            m_book = m_ownBook.get();
        }
        const auto event =
            QMBirthday::eventWithABPerson(*m_book->addPerson(QStringLiteral("p"), values));
        QCOMPARE(event->active(), isActive);
        QCOMPARE(event->locked(), isLocked);
    }

    void settingBirthdayFlagsDefinesTheProperties()
    {
        const ABPersonPtr person = ann();
        const auto event = QMBirthday::eventWithABPerson(*person);
        // Another event of the same person, read before the change, follows it.
        const auto other = QMBirthday::eventWithABPerson(*person);
        QVERIFY(other->active() && !other->locked());
        // This type is the book's answer for a property it does not know. The first flag that is
        // set has to define the property before it can store a value.
        QCOMPARE(m_book->typeOfProperty(Active), kABErrorInProperty);
        event->setActive(false);
        event->setLocked(true);
        QCOMPARE(m_book->typeOfProperty(Active), kABIntegerProperty);
        QCOMPARE(person->valueForProperty(Active), QVariant(qint64(0)));
        QCOMPARE(person->valueForProperty(Locked), QVariant(qint64(1)));
        QVERIFY(!event->active() && event->locked());
        // The second event reported the defaults before the change, so it must read the person
        // again and not keep its first answer.
        QVERIFY(!other->active() && other->locked());
        event->setActive(true);
        QCOMPARE(person->valueForProperty(Active), QVariant(qint64(1)));
        // Three flag changes, three saves: defining the properties adds none of its own.
        QCOMPARE(m_book->saveCount(), 3);
    }

    // One list per flag on the person holds the identifiers of the entries the flag applies to. An
    // entry missing from both lists is active and unlocked, so a new date needs no preparation.
    void anniversaryFlagsAreListsOfIdentifiers()
    {
        const ABPersonPtr person = ann();
        const auto wedding =
            QMAnniversary::anniversaryWithABPerson(*person, QStringLiteral("wedding"));
        const auto met = QMAnniversary::anniversaryWithABPerson(*person, QStringLiteral("met"));
        QVERIFY(wedding->active() && !wedding->locked());
        wedding->setActive(false);
        QCOMPARE(m_book->typeOfProperty(Inactive), kABArrayProperty);
        QCOMPARE(person->valueForProperty(Inactive).toStringList(),
                 QStringList{QStringLiteral("wedding")});
        QVERIFY(!wedding->active() && met->active());
        // Setting the same state again must not add the identifier twice; a single later removal
        // would then leave one behind.
        wedding->setActive(false);
        QCOMPARE(person->valueForProperty(Inactive).toStringList(),
                 QStringList{QStringLiteral("wedding")});
        wedding->setActive(true);
        // When the last identifier goes, the property goes as well, so no empty list stays on the
        // card. The next check makes sure that the rest of the card is still there.
        QVERIFY(!person->valueForProperty(Inactive).isValid());
        QVERIFY(person->values().contains(kABFirstNameProperty) &&
                !person->values().contains(Inactive));

        met->setLocked(true);
        wedding->setLocked(true);
        // Identifiers are added at the end, so the list shows the order of locking, not the order
        // of the dates on the card.
        QCOMPARE(person->valueForProperty(LockedDates).toStringList(),
                 (QStringList{QStringLiteral("met"), QStringLiteral("wedding")}));
        met->setLocked(false);
        QVERIFY(!met->locked() && wedding->locked());
        // Six calls and six saves. The repeated setActive(false) counts too, although it left the
        // list as it was.
        QCOMPARE(m_book->saveCount(), 6);
    }

    // The book refuses to define new properties, so no flag can be stored. A birthday gives up
    // without a message, an anniversary logs which property it could not add, and in neither case
    // is the person changed or the book saved.
    void propertiesThatCannotBeDefined()
    {
        m_book->setRefusesNewProperties(true);
        const ABPersonPtr person = ann();
        LogCapture log;
        QMBirthday::eventWithABPerson(*person)->setActive(false);
        QVERIFY(log.lines().isEmpty());
        QMAnniversary::anniversaryWithABPerson(*person, QStringLiteral("met"))->setActive(false);
        QMAnniversary::anniversaryWithABPerson(*person, QStringLiteral("met"))->setLocked(true);
        QCOMPARE(log.lines(),
                 (QStringList{QStringLiteral("could not add OtherDatesInactive property"),
                              QStringLiteral("could not add OtherDatesLocked property")}));
        QVERIFY(!person->values().contains(Active) && !person->values().contains(Inactive));
        QCOMPARE(m_book->saveCount(), 0);
    }

    void primaryEmailFirst()
    {
        ABMultiValue emails;
        emails.append(QStringLiteral("one@x"), kABHomeLabel, QStringLiteral("e1"));
        emails.append(QStringLiteral("two@x"), kABWorkLabel, QStringLiteral("e2"));
        emails.append(QStringLiteral("three@x"), QStringLiteral("Club"), QStringLiteral("e3"));
        // The primary address is the second entry on purpose; it has to move to the front while
        // the others keep their order, giving e2, e1, e3.
        emails.setPrimaryIdentifier(QStringLiteral("e2"));
        const auto event = QMBirthday::eventWithABPerson(*m_book->addPerson(
            QStringLiteral("p"), {{kABEmailProperty, QVariant::fromValue(emails)}}));
        using Pairs = QList<std::pair<QString, QString>>;
        // Built-in labels are shown as localised words, while the user's own label "Club" is
        // passed through as it is.
        QCOMPARE(event->emailAddressesAndLabels(),
                 (Pairs{{"two@x", "Work"}, {"one@x", "Home"}, {"three@x", "Club"}}));
        QCOMPARE(QMBirthday::eventWithABPerson(*ann())->emailAddressesAndLabels(), Pairs());
    }

    void picture()
    {
        QImage red(3, 2, QImage::Format_RGB32);
        red.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        // The buffer has to be open for writing before QImage can save to it; the PNG then lands
        // in the byte array that it wraps.
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(red.save(&buffer, "PNG"));
        const auto with =
            QMBirthday::eventWithABPerson(*m_book->addPerson(QStringLiteral("p"), {}, png));
        // The card's bytes as they are; the window decodes them.
        QVERIFY(with->image() == Picture{png});
        // Decoding the bytes gives back the 3 by 2 image, so the event has passed them on
        // complete.
        QCOMPARE(QImage::fromData(with->image().data).size(), QSize(3, 2));
        QVERIFY(QMBirthday::eventWithABPerson(*ann())->image().isNull());
    }

    // Events are made anew for the same person again and again, so equality goes by what they
    // stand for: the person, the kind of event and, for an anniversary, the identifier of the
    // entry. Equal events must also give equal hashes, or hashed containers would treat them as
    // different.
    void equalityFollowsIdentity()
    {
        const ABPersonPtr person = ann();
        const auto a = QMBirthday::eventWithABPerson(*person);
        const auto b = QMBirthday::eventWithABPerson(*person);
        const auto wedding =
            QMAnniversary::anniversaryWithABPerson(*person, QStringLiteral("wedding"));
        const auto weddingAgain =
            QMAnniversary::anniversaryWithABPerson(*person, QStringLiteral("wedding"));
        const auto met = QMAnniversary::anniversaryWithABPerson(*person, QStringLiteral("met"));
        QVERIFY(a->isEqual(*b) && b->isEqual(*a) && a->isEqual(*a));
        QCOMPARE(a->hash(), b->hash());
        // Same person but another kind; tested in both directions because equality has to be
        // symmetric.
        QVERIFY(!a->isEqual(*wedding) && !wedding->isEqual(*a));
        QVERIFY(wedding->isEqual(*weddingAgain));
        QCOMPARE(wedding->hash(), weddingAgain->hash());
        QVERIFY(!wedding->isEqual(*met));
        // Through a reference to the base class, the comparison must still reach the version for
        // birthdays.
        const QMEvent& base = *a;
        QVERIFY(base.isEqual(*b));
    }

    // The events are made while the person is in the book and then outlive its removal. Reading
    // must give empty values and default flags, and writing must be refused with a log line where
    // one is expected.
    void aRemovedPerson()
    {
        const ABPersonPtr person = ann();
        const auto birthday = QMBirthday::eventWithABPerson(*person);
        const auto wedding =
            QMAnniversary::anniversaryWithABPerson(*person, QStringLiteral("wedding"));
        m_book->removePerson(QStringLiteral("ann"));
        LogCapture log;
        QCOMPARE(birthday->name(), QString());
        QCOMPARE(log.lines(), QStringList{QStringLiteral(
                                  "ABRecord for UID 'ann' nil or not of class ABPerson")});
        // The empty result is kept like any other name, so asking again need not search for the
        // missing person and log once more.
        QCOMPARE(birthday->cachedName(), std::optional<QString>(QString()));
        // Clearing the log ensures that the next message comes from the call that follows and not
        // from asking for the name.
        log.clear();
        QCOMPARE(birthday->dateComponents(), std::nullopt);
        QVERIFY(log.contains(QStringLiteral(
            "QMBirthday::dateComponents addressbook date is not of class NSDateComponents")));
        QVERIFY(birthday->active() && !birthday->locked());
        QVERIFY(wedding->active() && !wedding->locked());
        QCOMPARE(wedding->dateComponents(), std::nullopt);
        QVERIFY(birthday->emailAddressesAndLabels().isEmpty());
        QVERIFY(birthday->image().isNull());
        log.clear();
        birthday->setDateComponents(day(2000, 1, 1));
        QVERIFY(log.contains(QStringLiteral("Person not found in AddressBook")));
        birthday->setActive(false);
        // The handle obtained before the removal can still be read, and shows that the flag was
        // not written to the removed person.
        QVERIFY(!person->values().contains(Active));
    }

    void nameOrderingOfLocales_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("ordering");
        // In these locales the last name comes first. The locale name doubles as the row's tag, so
        // a failure names the locale concerned.
        for (const char* l : {"zh_CN", "zh_TW", "ja_JP", "ko_KR", "hu_HU", "vi_VN"})
            QTest::newRow(l) << QString::fromLatin1(l) << int(kABLastNameFirst);
        for (const char* l : {"en_US", "de_DE", "fr_FR", "C"})
            QTest::newRow(l) << QString::fromLatin1(l) << int(kABFirstNameFirst);
    }

    void nameOrderingOfLocales()
    {
        QFETCH(QString, locale);
        // The ordering travels through the table as an int, which QTest can store and print
        // without a declaration for the enum.
        QFETCH(int, ordering);
        QCOMPARE(int(AddressBook::nameOrderingForLocale(QLocale(locale))), ordering);
    }
};

QTEST_GUILESS_MAIN(TestQMAddressBookEvent)
#include "tst_qmaddressbookevent.moc"
