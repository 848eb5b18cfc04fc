/*
 * Checks a QMEvents store against fresh settings and a fake address book whose three people yield
 * five events. A typical test builds a store, changes it or its surroundings, then looks at the
 * event list, the dirty flag and the posts a PostRecorder caught. The recorder is created after
 * the setup steps, so that only the changes under test are counted. The announcement tests run the
 * single pass and the three separate queries on the same events; both alter the missed marks, so
 * the marks are put back in between.
 */
#include "memoryaddressbook.h"
#include "model/birthday.h"
#include "model/qmbirthday.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"
#include "platform/rootpart.h"
#include "store/qmevents.h"
#include "storetestsupport.h"
#include "testenvironment.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

QMEventPtr birthday(const QString& name, const DateComponents& date, bool active = true,
                    bool locked = false)
{
    return Birthday::birthdayWithName(name, date, active, locked);
}

} // namespace

class TestQMEvents : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScopedSettings> m_settings;
    std::shared_ptr<FakeAddressBook> m_book;

    // Callers keep the store in a local variable, so it is gone before cleanup() drops the
    // settings and the book it was built on.
    std::unique_ptr<QMEvents> makeStore(bool includeAddressBook = false)
    {
        return std::make_unique<QMEvents>(includeAddressBook,
                                          QMEvents::Parts{m_settings->store(), testHub(), m_book});
    }

private Q_SLOTS:
    void init()
    {
        m_settings = std::make_unique<ScopedSettings>();
        m_book = std::make_shared<FakeAddressBook>();
        // Ann gives three events (a birthday and two other dates), Ben one, and Cy one without a
        // birthday. The counts 5, 6 and 10 in the tests below rest on this total of five.
        m_book->people = {{"Ann", day(1970, 1, 5), {day(1995, 6, 1), day(2001, 9, 9)}},
                          {"Ben", day(1980, 2, 2), {}},
                          {"Cy", std::nullopt, {day(2010, 10, 10)}}};
    }
    void cleanup()
    {
        m_book.reset();
        m_settings.reset();
    }

    void changesPostOnceAndMarkDirtyUnlessSilent_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("silent");
        // Each operation gets a posting and a silent row, so the five names make ten rows.
        for (const char* op :
             {"add one", "add three", "remove one", "remove three", "remove absent"}) {
            QTest::newRow(QByteArray(op).append(", posting").constData())
                << QString::fromLatin1(op) << false;
            QTest::newRow(QByteArray(op).append(", silent").constData())
                << QString::fromLatin1(op) << true;
        }
    }

    void changesPostOnceAndMarkDirtyUnlessSilent()
    {
        QFETCH(QString, operation);
        QFETCH(bool, silent);
        auto store = makeStore();
        const QMEventList three{birthday("A", day(1990, 1, 1)), birthday("B", day(1990, 1, 2)),
                                birthday("C", day(1990, 1, 3))};
        // Removals need something to remove. Filling the store with setEvents leaves it clean,
        // which the check below confirms, so a dirty flag seen later comes from the operation
        // itself.
        if (operation.startsWith(QLatin1String("remove")))
            store->setEvents(three);
        QVERIFY(!store->dirty());
        PostRecorder recorder;
        if (operation == QLatin1String("add one"))
            store->addBirthday(three.at(0), silent);
        else if (operation == QLatin1String("add three"))
            store->addBirthdays(three, silent);
        else if (operation == QLatin1String("remove one"))
            store->removeBirthday(three.at(1), silent);
        else if (operation == QLatin1String("remove three"))
            store->removeBirthdays(three, silent);
        else
            store->removeBirthday(birthday("A", day(1990, 1, 1)), silent);

        // A batch of three makes one post, not three. The "remove absent" row passes a new object
        // equal in name and date to A: nothing is removed, yet without silent the store still
        // posts and becomes dirty.
        QCOMPARE(recorder.posts.size(), silent ? 0 : 1);
        QCOMPARE(store->dirty(), !silent);
        if (!silent) {
            // The store names itself as sender and sends no user info, so the post carries no
            // loading key.
            QCOMPARE(recorder.posts.at(0).sender.data(), store.get());
            QVERIFY(recorder.posts.at(0).userInfo.isEmpty());
        }
        const QStringList expected =
            operation == QLatin1String("add one")        ? QStringList{"A"}
            : operation == QLatin1String("add three")    ? QStringList{"A", "B", "C"}
            : operation == QLatin1String("remove one")   ? QStringList{"A", "C"}
            : operation == QLatin1String("remove three") ? QStringList{}
                                                         : QStringList{"A", "B", "C"};
        QCOMPARE(namesOf(store->events()), expected);
    }

    void removalIsByIdentityAndTakesEveryOccurrence()
    {
        auto store = makeStore();
        // Two objects with the same name and date: removal by value would take both, removal by
        // identity only the one passed in.
        const QMEventPtr first = birthday("Twin", day(1990, 4, 4));
        const QMEventPtr second = birthday("Twin", day(1990, 4, 4));
        store->addBirthday(first, true);
        store->addBirthday(second, true);
        store->addBirthday(first, true); // the store does not refuse duplicates
        QCOMPARE(store->count(), 3);
        // The list is first, second, first; one call has to drop positions 0 and 2 and leave the
        // twin between them.
        store->removeBirthday(first);
        QCOMPARE(store->events(), QMEventList{second});
    }

    void handedOutListsNeverChange()
    {
        auto store = makeStore(true);
        const QMEventPtr a = birthday("A", day(1990, 1, 1));
        store->addBirthday(a);
        const QMEventList snapshot = store->events();
        store->addBirthday(birthday("B", day(1990, 1, 2)));
        store->removeBirthday(a);
        store->reloadAddressBookEvents();
        store->clearAll();
        // Five address-book events plus A, as they stood before B was added. The add, the removal,
        // the reload and the clearing that followed must not reach a list already handed out.
        QCOMPARE(snapshot.size(), 6);
        QCOMPARE(snapshot.last(), a);
        QCOMPARE(namesOf(snapshot).first(), QStringLiteral("Ann"));
    }

    void clearAllKeepsAddressBookEventsAndLeavesTheStoreClean()
    {
        auto store = makeStore(true);
        store->addBirthdays({birthday("A", day(1990, 1, 1)), birthday("B", day(1990, 1, 2))});
        QVERIFY(store->dirty());
        PostRecorder recorder;
        // Clearing is a change that posts, but unlike an add or a removal it ends with the dirty
        // flag off, even though the two adds had set it.
        store->clearAll();
        QCOMPARE(recorder.posts.size(), 1);
        QVERIFY(!store->dirty());
        QCOMPARE(store->eventsInStoreLocation(ListFileLocation).size(), 0);
        QCOMPARE(store->eventsInStoreLocation(AddressBookLocation).size(), 5);
    }

    void changeNotificationsFromOthersMarkDirtyUnlessDueToLoading_data()
    {
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("no user info") << QVariantMap() << true;
        // The value under the key decides, not its presence: true keeps the store clean, while
        // false counts like a missing key.
        QTest::newRow("loading key true")
            << QVariantMap{{Notifications::IsDueToLoadingFileKey, true}} << false;
        QTest::newRow("loading key false")
            << QVariantMap{{Notifications::IsDueToLoadingFileKey, false}} << true;
        QTest::newRow("other key") << QVariantMap{{QStringLiteral("Other"), true}} << true;
    }

    void changeNotificationsFromOthersMarkDirtyUnlessDueToLoading()
    {
        QFETCH(QVariantMap, userInfo);
        QFETCH(bool, dirty);
        auto store = makeStore();
        QObject listWindow;
        // The store hears this through the hub it was built with. The sender is an unrelated
        // object, so the user info alone decides whether the store becomes dirty.
        testHub().post(Notifications::BirthdayChanged, &listWindow, userInfo);
        QCOMPARE(store->dirty(), dirty);
    }

    void upcomingEvents_data()
    {
        QTest::addColumn<DateComponents>("reference");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QStringList>("expected");
        // Zero days still covers the reference day itself, and a birthday without a year matches
        // by month and day.
        QTest::newRow("0 days on 14 March")
            << day(2024, 3, 14) << qint64(0) << QStringList{"Mar14", "Mar14 no year"};
        // Both ends count and the span crosses the year: 28 December plus 7 days is 4 January, so
        // Jan4 is in and Jan5 is out.
        QTest::newRow("7 days on 28 December")
            << day(2023, 12, 28) << qint64(7) << QStringList{"Dec28", "Jan4"};
        QTest::newRow("negative days") << day(2024, 3, 14) << qint64(-1) << QStringList{};
    }

    void upcomingEvents()
    {
        QFETCH(DateComponents, reference);
        QFETCH(qint64, days);
        QFETCH(QStringList, expected);
        auto store = makeStore();
        // The inactive event falls on 14 March and is locked as well; being locked does not bring
        // it into the upcoming ones.
        const QMEventList events{birthday("Mar14", day(1970, 3, 14)),
                                 birthday("Mar14 no year", day(DateComponents::Undefined, 3, 14)),
                                 birthday("Mar14 inactive", day(1980, 3, 14), false, true),
                                 birthday("Dec28", day(1950, 12, 28)),
                                 birthday("Jan4", day(1950, 1, 4)),
                                 birthday("Jan5", day(1950, 1, 5))};
        // Every event starts out marked as missed, so the last loop proves that the query clears
        // the mark on what it returns.
        for (const QMEventPtr& e : events)
            e->setMissed(true);
        store->setEvents(events);
        const QMEventList found = store->eventsWithinDays(days, reference);
        QCOMPARE(namesOf(found), expected);
        for (const QMEventPtr& e : found)
            QVERIFY(!e->missed());
    }

    void missedEvents_data()
    {
        QTest::addColumn<DateComponents>("reference");
        QTest::addColumn<DateComponents>("since");
        QTest::addColumn<QStringList>("expected");
        // Both ends are left out: between 7 and 10 March lie only the 8th and the 9th. With 9
        // March as the start, as in the next row, no day is left.
        QTest::newRow("10 March since 7 March")
            << day(2024, 3, 10) << day(2024, 3, 7) << QStringList{"Mar8", "Mar9"};
        QTest::newRow("10 March since 9 March")
            << day(2024, 3, 10) << day(2024, 3, 9) << QStringList{};
        QTest::newRow("since after reference")
            << day(2024, 3, 10) << day(2024, 3, 20) << QStringList{};
        // More than four years lie between the dates, so each birthday occurred several times,
        // Mar10 included, yet each appears once in the result.
        QTest::newRow("a gap of years reports each once")
            << day(2024, 3, 10) << day(2020, 1, 1) << QStringList{"Mar7", "Mar8", "Mar9", "Mar10"};
        // The reference's own zone plays no part: both are plain calendar days.
        DateComponents zoned = day(2024, 3, 10);
        // The two offsets are 26 hours apart, so any conversion between them could move the day.
        // The expected names are those of the first row.
        zoned.calendar->timeZone = QTimeZone(14 * 3600);
        zoned.timeZone = QTimeZone(-12 * 3600);
        QTest::newRow("zones ignored") << zoned << day(2024, 3, 7) << QStringList{"Mar8", "Mar9"};
    }

    void missedEvents()
    {
        QFETCH(DateComponents, reference);
        QFETCH(DateComponents, since);
        QFETCH(QStringList, expected);
        auto store = makeStore();
        store->setEvents({birthday("Mar7", day(1990, 3, 7)), birthday("Mar8", day(1990, 3, 8)),
                          birthday("Mar8 inactive", day(1990, 3, 8), false),
                          birthday("Mar9", day(DateComponents::Undefined, 3, 9)),
                          birthday("Mar10", day(1990, 3, 10))});
        // The later day goes first and the day of the last check second; swapped, they would give
        // the empty result of the "since after reference" row.
        const QMEventList found = store->eventsBetween(reference, since);
        QCOMPARE(namesOf(found), expected);
        for (const QMEventPtr& e : found)
            QVERIFY(e->missed());
    }

    void lockedAndByLocation()
    {
        auto store = makeStore();
        QCOMPARE(store->eventsInStoreLocation(ListFileLocation).size(), 0);
        // Inactive on purpose: lockedEvents() returns locked events whether active or not, and
        // clears their missed mark.
        const QMEventPtr lockedInactive = birthday("Locked", day(1990, 5, 5), false, true);
        lockedInactive->setMissed(true);
        store->setEvents({birthday("Free", day(1990, 5, 6)), lockedInactive});
        // Reads the book although the store was created without it; its five events must show up
        // under their own location and not among the list-file ones.
        store->addBirthdaysFromAddressBookSilent();
        QCOMPARE(store->lockedEvents(), QMEventList{lockedInactive});
        QVERIFY(!lockedInactive->missed());
        QCOMPARE(namesOf(store->eventsInStoreLocation(ListFileLocation)),
                 (QStringList{"Free", "Locked"}));
        QCOMPARE(store->eventsInStoreLocation(AddressBookLocation).size(), 5);
    }

    void creationAddsTheAddressBookInItsOrderUnlessIgnored_data()
    {
        QTest::addColumn<bool>("ignore");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("included") << false
                                  << QStringList{"Ann", "Ann (other)", "Ann (other)", "Ben",
                                                 "Cy (other)"};
        QTest::newRow("IgnoreAddressBook") << true << QStringList{};
    }

    void creationAddsTheAddressBookInItsOrderUnlessIgnored()
    {
        QFETCH(bool, ignore);
        QFETCH(QStringList, expected);
        // Set before the store is built, because the constructor without a flag takes its decision
        // from this setting.
        m_settings->store().setBool(ignore, Keys::IgnoreAddressBook);
        PostRecorder recorder;
        QMEvents store(QMEvents::Parts{m_settings->store(), testHub(), m_book});
        QCOMPARE(namesOf(store.events()), expected);
        if (!ignore) {
            // Birthday first, then the other dates in entry order.
            QCOMPARE(store.events().at(1)->dateComponents()->year, 1995);
            QCOMPARE(store.events().at(2)->dateComponents()->year, 2001);
        }
        // Loading the book during construction is no change by the user, so it neither marks the
        // store dirty nor posts.
        QVERIFY(!store.dirty());
        QVERIFY(recorder.posts.isEmpty());
        // An explicit false wins over the setting: the store stays empty even in the row where the
        // book is not ignored.
        QMEvents without(false, QMEvents::Parts{m_settings->store(), testHub(), m_book});
        QCOMPARE(without.count(), 0);
    }

    void addingTheAddressBookTwiceAddsItTwiceSilently()
    {
        auto store = makeStore(true);
        PostRecorder recorder;
        store->addBirthdaysFromAddressBookSilent();
        // The store does not look for events it already has, so five and five make ten; the
        // removal below then takes both sets at once.
        QCOMPARE(store->count(), 10);
        store->removeAddressBookBirthdaysSilent();
        QCOMPARE(store->count(), 0);
        QVERIFY(recorder.posts.isEmpty());
        QVERIFY(!store->dirty());
    }

    void ignoreAddressBookSwitchReloads()
    {
        auto store = makeStore(true);
        store->addBirthday(birthday("Mine", day(1990, 1, 1)), true);
        const QMEventList before = store->events();
        PostRecorder recorder;
        // The store reacts to the setting by itself: no reload is called here, yet the book's
        // events go and one post is made.
        m_settings->store().setBool(true, Keys::IgnoreAddressBook);
        QCOMPARE(namesOf(store->events()), QStringList{"Mine"});
        QCOMPARE(recorder.posts.size(), 1);
        QVERIFY(store->dirty());
        // Reset so that the second switch has to set the flag again by its own doing.
        store->setDirty(false);
        m_settings->store().setBool(false, Keys::IgnoreAddressBook);
        QCOMPARE(recorder.posts.size(), 2);
        QVERIFY(store->dirty());
        const QMEventList after = store->events();
        // The book's events come back behind what stayed: Mine moves from index 5 to 0 and Ann
        // from 0 to 1, which is why the checks below compare after.at(1) with before.at(0).
        QCOMPARE(after.size(), 6);
        QCOMPARE(after.first(), before.at(5)); // the list-file birthday keeps its place
        // New objects for the address-book events, equal to the old ones.
        QVERIFY(after.at(1) != before.at(0));
        QVERIFY(after.at(1)->isEqual(*before.at(0)));
        // Other settings do not reload.
        m_settings->store().setInteger(3, Keys::AnnounceDays);
        QCOMPARE(recorder.posts.size(), 2);
    }

    void externalChangeReloadsAndKeepsListFileBirthdays()
    {
        auto store = makeStore(true);
        store->addBirthdays({birthday("Z", day(1990, 1, 1)), birthday("Y", day(1990, 1, 2))}, true);
        // Ann takes her three events with her, so a reload finds only Ben's and Cy's. The store
        // does not know of this until the signal below.
        m_book->people.removeFirst();
        PostRecorder recorder;
        // Building the store has already read the book, so the calls are counted from here.
        const int calls = m_book->calls;
        Q_EMIT m_book->changedExternally();
        // One signal leads to one read of the book and, as checked below, to one post; the
        // list-file birthdays Z and Y stay in front in their order.
        QCOMPARE(m_book->calls, calls + 1);
        QCOMPARE(namesOf(store->events()), (QStringList{"Z", "Y", "Ben", "Cy (other)"}));
        QCOMPARE(recorder.posts.size(), 1);
        QVERIFY(store->dirty());
        // Changes the system makes itself are not observed: nothing calls addressBookChangedLocal.
        store->addressBookChangedLocal();
        QCOMPARE(m_book->calls, calls + 2);
    }

    // The class-level accessor hands out the store the composition root lends, and the one
    // lent before comes back when a lease ends.
    void theSharedStoreIsTheRootsStore()
    {
        auto mine = makeStore();
        auto other = makeStore();
        QVERIFY(!RootPart<QMEvents>::isLent());
        {
            // The part is lent only while the lease object lives. Both stores are declared before
            // the leases, so they outlast the references handed out.
            RootPart<QMEvents>::Lease lease([&]() -> QMEvents& { return *mine; });
            QCOMPARE(&QMEvents::sharedEvents(), mine.get());
            {
                RootPart<QMEvents>::Lease inner([&]() -> QMEvents& { return *other; });
                QCOMPARE(&QMEvents::sharedEvents(), other.get());
            }
            QCOMPARE(&QMEvents::sharedEvents(), mine.get());
        }
        QVERIFY(!RootPart<QMEvents>::isLent());
    }

    // The announcement's pass against the three queries run one after another on the same
    // marks: the same events in each part, the same marks left.
    static QMEvents::AnnouncementParts
    compareWithTheThreeQueries(const QMEvents& store, const DateComponents& ref,
                               const std::optional<DateComponents>& since, qint64 days)
    {
        const QMEventList events = store.events();
        // Reads the marks in the order of events, so two snapshots can be compared, and restored,
        // index by index.
        auto flags = [&] {
            QList<bool> f;
            for (const auto& e : events)
                f << e->missed();
            return f;
        };
        const QList<bool> start = flags();
        // The order of the three queries matters, because each sets or clears the missed mark on
        // what it finds. An event that is both missed and coming is marked by the first and
        // cleared by the second.
        const QMEventList missed = since ? store.eventsBetween(ref, *since) : QMEventList();
        const QMEventList coming = store.eventsWithinDays(days, ref);
        const QMEventList locked = store.lockedEvents();
        const QList<bool> sequential = flags();
        // The queries have changed the marks, so the starting ones are put back; otherwise the
        // single pass would begin from a different state.
        for (qsizetype i = 0; i < events.size(); ++i)
            events[i]->setMissed(start[i]);
        // The reference day goes in twice, once for the missed part and once for the coming part,
        // as both queries above used the same day.
        QMEvents::AnnouncementParts parts = store.announcementParts(ref, since, days, ref);
        // On failure QCOMPARE leaves its function with a bare return, which would not compile in
        // one that returns a value. The lambda gives it a void function to leave; the parts are
        // returned either way.
        [&] {
            QCOMPARE(parts.missed, missed);
            QCOMPARE(parts.coming, coming);
            QCOMPARE(parts.locked, locked);
            QCOMPARE(flags(), sequential);
        }();
        return parts;
    }

    void announcementPartsMatchTheThreeQueries_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("lastCheckDaysAgo"); // -1: no missed part
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("februarian");
        QTest::newRow("three days, ten ahead") << QDate(2024, 3, 14) << 3 << 10 << false;
        QTest::newRow("over new year") << QDate(2025, 1, 2) << 9 << 30 << true;
        // The last check is 25 February. In 2023 a 29 February birthday falls on 1 March with this
        // setting off, inside the missed span.
        QTest::newRow("around 29 February") << QDate(2023, 3, 2) << 5 << 3 << false;
        // No day lies strictly between yesterday and today, so the missed part is empty, and 0
        // days ahead leaves only today.
        QTest::newRow("yesterday only") << QDate(2024, 6, 1) << 1 << 0 << false;
        QTest::newRow("no missed part, a whole year") << QDate(2024, 6, 1) << -1 << 400 << true;
        // 370 days back is 27 December 2023, and the span ahead is a year too, so the same event
        // can be both missed and coming.
        QTest::newRow("a year missed") << QDate(2024, 12, 31) << 370 << 365 << false;
    }

    // The events the store takes in read the two settings every event depends on from the
    // store, which follows the settings; one it gave away reads neither.
    void eventsFollowTheStoresSettings()
    {
        QMEvents store(false, QMEvents::Parts{m_settings->store(), testHub()});
        auto bob = Birthday::birthdayWithName(QStringLiteral("Robert"), DateComponents(1980, 2, 29),
                                              true, false);
        bob->setNickname(QStringLiteral("Bob"));
        auto loaded = Birthday::birthdayWithName(QStringLiteral("Ann"), DateComponents(1980, 2, 29),
                                                 true, false);
        loaded->setNickname(QStringLiteral("Annie"));
        // One event enters by addBirthday and the other by setEvents, so both ways in must connect
        // it to the store's settings.
        store.addBirthday(bob, true);
        store.setEvents(store.events() + QMEventList{loaded});
        const DateComponents common(2023, 2, 1, Calendar::gregorian());
        QCOMPARE(bob->name(), QStringLiteral("Robert"));
        QCOMPARE(bob->nextOccurenceDateComponentsFrom(common).day, 1); // 1 March
        // Neither event is touched or added again after this; the new names and dates must come
        // from the settings alone.
        m_settings->store().setBool(true, Keys::UseNickname);
        m_settings->store().setBool(true, Keys::Februarian);
        for (const QMEventPtr& e : store.events())
            QVERIFY2(e->name() == QStringLiteral("Bob") || e->name() == QStringLiteral("Annie"),
                     qPrintable(e->name()));
        QCOMPARE(bob->nextOccurenceDateComponentsFrom(common).day, 28);
        QCOMPARE(bob->nextOccurenceDateComponentsFrom(common).month, 2);
        QCOMPARE(store.eventSettings().useNickname, true);
        // Without event settings the nickname choice no longer applies and the full name is back,
        // although UseNickname is still on.
        bob->setEventSettings(nullptr);
        QCOMPARE(bob->name(), QStringLiteral("Robert"));
    }

    void announcementPartsMatchTheThreeQueries()
    {
        QFETCH(QDate, today);
        QFETCH(int, lastCheckDaysAgo);
        QFETCH(int, days);
        QFETCH(bool, februarian);
        m_settings->store().setBool(februarian, Keys::Februarian);
        QMEvents store(false, QMEvents::Parts{m_settings->store(), testHub()});
        // A fixed seed makes every run use the same events, so a failure can be repeated.
        QRandomGenerator random(11);
        QMEventList events;
        for (int i = 0; i < 3000; ++i) {
            const qint64 year = i % 9 == 0 ? DateComponents::Undefined : 1900 + random.bounded(124);
            // Now and then a date the calendar has to roll over, or 29 February.
            const qint64 month = i % 97 == 0 ? random.bounded(15) : (i % 13 == 0 ? 2 : 1 + random.bounded(12));
            // Month runs from 0 to 14 and day from 0 to 39 in the odd cases, and even the usual 1
            // to 31 can give 31 April. For i = 13 the date is 29 February.
            const qint64 day = i % 13 == 0 ? 29 : (i % 89 == 0 ? random.bounded(40) : 1 + random.bounded(31));
            events.append(Birthday::birthdayWithName(QString::number(i), DateComponents(year, month, day),
                                                     random.bounded(5) != 0, random.bounded(7) == 0));
        }
        store.addBirthdays(events, true);
        const DateComponents ref(today.year(), today.month(), today.day(), Calendar::gregorian());
        std::optional<DateComponents> since;
        if (lastCheckDaysAgo >= 0) {
            const QDate d = today.addDays(-lastCheckDaysAgo);
            // The last check is a plain day in a GMT calendar while the reference uses the default
            // one, so the two need not share a zone.
            since = DateComponents(d.year(), d.month(), d.day(), Calendar::gregorian(gmtTimeZone()));
        }

        // Mixed starting marks show both errors: a mark that should have changed and one that
        // should have been left alone.
        for (const auto& e : events)
            e->setMissed(random.bounded(2) == 0);
        const QMEvents::AnnouncementParts parts =
            compareWithTheThreeQueries(store, ref, since, days);
        // Guards against a comparison of empty lists, which would pass without proving anything.
        // The missed part is not checked, as some rows have none by design.
        QVERIFY(!parts.coming.isEmpty() && !parts.locked.isEmpty());
    }

    // The pass reads each event's day from a table the store keeps: every kind of change
    // between two passes shows in the next one, as the queries see it.
    void announcementPartsFollowEveryChange()
    {
        ScopedClock clock(QDate(2024, 3, 14));
        const DateComponents ref(2024, 3, 14, Calendar::gregorian());
        const std::optional<DateComponents> since =
            DateComponents(2024, 3, 10, Calendar::gregorian(gmtTimeZone()));
        // The checks look 5 days ahead from 14 March, so 16 March is among the coming events. 1
        // September is neither there nor in the missed span of 11 to 13 March.
        const auto inReach = [](qint64 y) {
            return DateComponents(y, 3, 16, Calendar::gregorian());
        };
        const auto outOfReach = [](qint64 y) {
            return DateComponents(y, 9, 1, Calendar::gregorian());
        };
        MemoryAddressBook book;
        const ABPersonPtr ann = book.addPerson(
            QStringLiteral("ann"),
            {{kABFirstNameProperty, QStringLiteral("Ann")},
             {kABBirthdayComponentsProperty, QVariant::fromValue(outOfReach(1980))}});
        QMEvents store(false, QMEvents::Parts{m_settings->store(), testHub()});
        QMEventList events;
        // Odd indexes lie on 1 September, even ones on odd days of March: index 12 is 13 March, in
        // the missed span, and index 14 is 15 March, among the coming ones. The steps below pick
        // their events by this.
        for (int i = 0; i < 200; ++i)
            events.append(Birthday::birthdayWithName(
                QString::number(i), i % 2 ? outOfReach(1990) : DateComponents(1990, 3, 1 + i % 28),
                true, false));
        auto fake = std::make_shared<FakeAddressBookEvent>(QStringLiteral("Fake"), outOfReach(1970),
                                                           BirthdayType);
        // These add a person from the book, a fake kind of event, a birthday without a date and
        // one whose day lies past the end of its month.
        events << QMBirthday::eventWithABPerson(*ann) << fake
               << Birthday::birthdayWithName(QStringLiteral("No day"), DateComponents(), true,
                                             false)
               << Birthday::birthdayWithName(QStringLiteral("Rolled"), DateComponents(1990, 2, 45),
                                             true, false);
        store.addBirthdays(events, true);
        const auto check = [&](const char* step) {
            compareWithTheThreeQueries(store, ref, since, 5);
            // The comparison hands back no verdict, so the test's own state is asked. The message
            // names the step, since a failure inside the helper would not show which change led to
            // it.
            if (QTest::currentTestFailed())
                qWarning("after: %s", step);
        };
        check("the first pass");
        // The second pass runs on an unchanged store, so days kept from the first must give the
        // same answer.
        check("a pass with nothing changed");
        std::static_pointer_cast<Birthday>(events[1])->setDateComponents(inReach(1990));
        check("a list birthday moved into reach");
        // The event stays on 1 September, so this change can show only in the locked part.
        events[3]->setLocked(true);
        check("a list birthday locked");
        events[12]->setActive(false);
        check("a list birthday in reach made inactive");
        // The change is made on the person, not on the event or the store, and must still reach
        // the next pass.
        ann->setValue(QVariant::fromValue(inReach(1980)), kABBirthdayComponentsProperty);
        check("a person's birthday moved into reach");
        fake->setDateComponents(inReach(1970));
        check("an event of a kind that does not count its changes");
        store.addBirthday(
            Birthday::birthdayWithName(QStringLiteral("New"), inReach(2000), true, false), true);
        check("an event added");
        store.removeBirthday(events[14], true);
        check("an event removed");
        // Two changes to the book before one check: the name ordering and a birthday that moves
        // back out of reach.
        book.setNameOrdering(kABLastNameFirst);
        ann->setValue(QVariant::fromValue(outOfReach(1980)), kABBirthdayComponentsProperty);
        check("the book changed");
    }
};

// The tests need no window, so this main sets up a core application only. The class with Q_OBJECT
// is defined in this source file, which is why its moc output is included at the end.
QTEST_GUILESS_MAIN(TestQMEvents)
#include "tst_qmevents.moc"
