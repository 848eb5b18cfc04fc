/*
 * Checks which birthdays an announcement lists, in what order and with which missed mark, and how
 * that list reaches the rows and the dock badge. Apart from the badge table, the tests freeze the
 * clock around 14 March 2024, fill a store with made-up events and compare names or row texts. The
 * selection works from the store, the day and the last check; the controller takes the last check
 * from the LastLaunch setting and refreshes on notifications posted to testHub(). The setting must
 * therefore be in place before a controller is built.
 */
#include "announce/announcecontroller.h"
#include "announce/announceselection.h"
#include "announce/announcetextmodel.h"
#include "announce/dockbadge.h"
#include "memoryaddressbook.h"
#include "model/birthday.h"
#include "model/qmanniversary.h"
#include "model/qmbirthday.h"
#include "platform/clock.h"
#include "platform/localization.h"
#include "platform/notificationcenter.h"
#include "settings/settingskeys.h"
#include "store/addressbookeventsource.h"
#include "store/qmevents.h"
#include "testenvironment.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QDate Today(2024, 3, 14);

std::shared_ptr<Birthday> at(const QString& name, int month, int day, bool active = true,
                             bool locked = false)
{
    return Birthday::birthdayWithName(name, DateComponents(1980, month, day), active, locked);
}

// Puts a star after a missed event's name, so one string comparison covers order and mark
// together.
QStringList names(const QMEventList& list)
{
    QStringList n;
    for (const auto& e : list)
        n << e->name() + (e->missed() ? QStringLiteral("*") : QString());
    return n;
}

// 18:00 UTC on a day before Today; daysAgo(3) is 11 March, which leaves 12 and 13 March as the
// days in between.
QDateTime daysAgo(int days)
{
    return QDateTime(Today.addDays(-days), QTime(18, 0), QTimeZone::utc());
}

// The same events on every call, as kept by the store between two reloads.
class KeptEvents final : public AddressBookEventSource
{
public:
    // Filled once by the test and handed out again on each call, so a change seen later must come
    // from the event reading its person anew.
    QMEventList events;
    QMEventList addressBookEvents() override { return events; }
};

DateComponents on(qint64 month, qint64 day)
{
    return DateComponents(1980, month, day, Calendar::gregorian());
}

// The announcement's rows as "name|when" of its two default columns, with the row's style.
QStringList cells(const AnnounceTextModel& model)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r)
        rows << model.index(r, 0).data().toString() + u'|' + model.index(r, 1).data().toString() +
                    u'|' + model.index(r, 0).data(AnnounceTextModel::StyleNameRole).toString();
    return rows;
}

} // namespace

class TestAnnounceSelection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows vary the last check, the missed switch and the number of days ahead over one fixed
    // set of events. Locked events do not depend on the window: with 10 days, LockedFar, 79 days
    // ahead, and LockedInactive still close the list.
    void selection_data()
    {
        // Names marked * are flagged missed. Today is Thursday 14 March 2024.
        QTest::addColumn<int>("lastCheckDaysAgo");
        QTest::addColumn<bool>("showMissed");
        QTest::addColumn<int>("announceDays");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("first run")
            << 0 << true << 10
            << QStringList{"Today", "LockedToday", "In3", "In10", "LockedFar", "LockedInactive"};
        QTest::newRow("last check yesterday")
            << 1 << true << 10
            << QStringList{"Today", "LockedToday", "In3", "In10", "LockedFar", "LockedInactive"};
        QTest::newRow("three days ago: the two days between, oldest first")
            << 3 << true << 10
            << QStringList{"Missed2*", "Missed1*", "Today",     "LockedToday",
                           "In3",      "In10",     "LockedFar", "LockedInactive"};
        QTest::newRow("missed not shown")
            << 3 << false << 10
            << QStringList{"Today", "LockedToday", "In3", "In10", "LockedFar", "LockedInactive"};
        QTest::newRow("only today, missed and locked")
            << 3 << true << 0 << QStringList{"Missed2*",    "Missed1*",  "Today",
                                             "LockedToday", "LockedFar", "LockedInactive"};
        // 365 days reach 14 March 2025, so 11, 12 and 13 March 2025, at 362 to 364 days, come
        // round as Ago3, Missed2 and Missed1. LockedFar now stands in date order before Far, while
        // LockedInactive stays at the end.
        QTest::newRow("a whole year ahead lists the missed again, unmarked")
            << 3 << true << 365 << QStringList{"Missed2", "Missed1", "Today",     "LockedToday",
                                               "In3",     "In10",    "LockedFar", "Far",
                                               "Ago3",    "Missed2", "Missed1",   "LockedInactive"};
    }

    void selection()
    {
        QFETCH(int, lastCheckDaysAgo);
        QFETCH(bool, showMissed);
        QFETCH(int, announceDays);
        ScopedSettings settings;
        ScopedClock clock(Today);
        settings.store().setBool(showMissed, Keys::AnnounceShowMissed);
        settings.store().setInteger(announceDays, Keys::AnnounceDays);
        QMEvents store(false, QMEvents::Parts{settings.store(), testHub()});
        // The order added differs from the date order, so the expected lists also prove the
        // sorting. Inactive falls tomorrow, inside the 10 days, yet is in none of them.
        store.addBirthdays({
            at("In10", 3, 24),
            at("Ago3", 3, 11), // the day of the last check itself: never missed
            at("Missed1", 3, 13),
            at("Today", 3, 14),
            at("Inactive", 3, 15, false),
            at("LockedInactive", 9, 1, false, true),
            at("LockedFar", 6, 1, true, true),
            at("In3", 3, 17),
            at("Missed2", 3, 12),
            at("LockedToday", 3, 14, true, true),
            at("Far", 8, 8),
        });
        // 0 stands for a check made at this very moment, which leaves no day in between to have
        // missed.
        const QDateTime lastCheck =
            lastCheckDaysAgo == 0 ? Clock::now() : daysAgo(lastCheckDaysAgo);
        const QMEventList list = AnnounceSelection::birthdaysToAnnounce(
            store, QMEvent::currentDateComponents(), lastCheck);
        QTEST(names(list), "expected");
    }

    // 12 March lies between the last check on 11 March and today, so the event takes the missed
    // place ahead of Soon. Being locked it carries no star, and it is not listed a second time at
    // the end.
    void lockedMissedEventKeepsItsPlaceUnmarked()
    {
        ScopedSettings settings;
        ScopedClock clock(Today);
        QMEvents store(false, QMEvents::Parts{settings.store(), testHub()});
        store.addBirthdays({at("Soon", 3, 15), at("LockedMissed", 3, 12, true, true)});
        const QMEventList list = AnnounceSelection::birthdaysToAnnounce(
            store, QMEvent::currentDateComponents(), daysAgo(3));
        QCOMPARE(names(list), (QStringList{"LockedMissed", "Soon"}));
    }

    // What the events read from their person follows every change of it, whoever makes it.
    void changesOfAPersonShowAtOnce()
    {
        ScopedSettings settings;
        ScopedClock clock(Today);
        Localization::install(QLocale(QStringLiteral("en_US")));
        MemoryAddressBook book;
        // QCOMPARE returns from the function when it fails; the destructor takes the language out
        // again on that path too.
        struct Restore
        {
            ~Restore() { Localization::uninstall(); }
        } restore;
        book.addPropertiesAndTypes(
            {{QMAddressBookEvent::LockedProperty, kABIntegerProperty},
             {QMAddressBookEvent::InactiveOtherDatesProperty, kABArrayProperty}});
        ABMultiValue dates;
        // The identifier w ties three things together: this date, the anniversary event made from
        // it and the entry that deactivates it later.
        dates.append(QVariant::fromValue(on(5, 1)), kABAnniversaryLabel, QStringLiteral("w"));
        const ABPersonPtr erin =
            book.addPerson(QStringLiteral("erin"),
                           {{kABFirstNameProperty, QStringLiteral("Erin")},
                            {kABBirthdayComponentsProperty, QVariant::fromValue(on(3, 20))},
                            {kABOtherDateComponentsProperty, QVariant::fromValue(dates)}});
        auto source = std::make_shared<KeptEvents>();
        source->events = {QMBirthday::eventWithABPerson(*erin),
                          QMAnniversary::anniversaryWithABPerson(*erin, QStringLiteral("w"))};
        QMEvents store(true, QMEvents::Parts{settings.store(), testHub(), source});
        store.addBirthdays({at("Soon", 3, 17)}, true);
        AnnounceTextModel model(settings.store());
        // Selects anew and refills the same model, without reloading the store or making new
        // events. With the check time set to now, nothing counts as missed.
        auto refresh = [&] {
            model.makeColumns(AnnounceSelection::birthdaysToAnnounce(
                store, QMEvent::currentDateComponents(), Clock::now()));
            return cells(model);
        };
        // 17 and 20 March are 3 and 6 days ahead; the anniversary on 1 May, 48 days ahead, is
        // outside the window.
        QCOMPARE(refresh(), (QStringList{"Soon|in 3 days|standard", "Erin|in 6 days|standard"}));

        // The birthday moves out to 1 June, 79 days ahead, and the anniversary in to 15 March, so
        // one event leaves the list as the other enters it.
        erin->setValue(QStringLiteral("Erna"), kABFirstNameProperty);
        erin->setValue(QVariant::fromValue(on(6, 1)), kABBirthdayComponentsProperty);
        dates.replaceValueAtIndex(0, QVariant::fromValue(on(3, 15)));
        erin->setValue(QVariant::fromValue(dates), kABOtherDateComponentsProperty);
        QCOMPARE(refresh(),
                 (QStringList{"Erna (Anniversary)|tomorrow|standard", "Soon|in 3 days|standard"}));

        // Locked through the person: the birthday comes last, once; deactivated, the
        // anniversary goes.
        erin->setValue(qint64(1), QMAddressBookEvent::LockedProperty);
        erin->setValue(QStringList{QStringLiteral("w")},
                       QMAddressBookEvent::InactiveOtherDatesProperty);
        QCOMPARE(refresh(), (QStringList{"Soon|in 3 days|standard", "Erna|in 79 days|locked"}));

        // Gone from the book: the events kept by the store show no name, no date.
        book.removePerson(QStringLiteral("erin"));
        QCOMPARE(refresh(), (QStringList{"Soon|in 3 days|standard"}));
    }

    // The constructor takes the stored LastLaunch as the date to compare with and puts the present
    // time in its place. The setting must hold the earlier check before the controller is built.
    void controllerMovesLastLaunchForwardAndFlushes()
    {
        ScopedSettings settings;
        const QDateTime previous = daysAgo(3);
        settings.store().setDate(previous, Keys::LastLaunch);
        ScopedClock clock(QDateTime(Today, QTime(9, 30), QTimeZone::utc()));
        QMEvents store(false, QMEvents::Parts{settings.store(), testHub()});
        store.addBirthdays({at("Missed2", 3, 12), at("Today", 3, 14)});

        AnnounceController controller(store);
        QCOMPARE(controller.missedCompareDate(), std::optional<QDateTime>(previous));
        QCOMPARE(settings.store().dateForKey(Keys::LastLaunch), Clock::now());
        // Reads the settings file itself: the new time must be on disk, not just in memory.
        QVERIFY(
            settings.fileText().contains(QStringLiteral("LastLaunch=2024-03-14T09:30:00.000Z")));
        QCOMPARE(names(controller.birthdaysToAnnounce()), (QStringList{"Missed2*", "Today"}));
        // Rows count from 0 in the selection's order; 2 is one past the end and -1 before the
        // start, and both give null.
        QCOMPARE(controller.birthdayAtRow(1)->name(), QStringLiteral("Today"));
        QVERIFY(!controller.birthdayAtRow(2));
        QVERIFY(!controller.birthdayAtRow(-1));

        // Left running over midnight: the new day's check has yesterday's check to compare with.
        QSignalSpy spy(&controller, &AnnounceController::updated);
        clock.set(QDateTime(Today.addDays(1), QTime(0, 0, 3), QTimeZone::utc()));
        testHub().post(Notifications::DayChanged, nullptr);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(1).toBool(), true); // the first refresh of the day
        // The signal carried true, yet the getter is false again once the refresh is over.
        QVERIFY(!controller.firstCheckToday());
        QCOMPARE(controller.missedCompareDate(),
                 std::optional<QDateTime>(QDateTime(Today, QTime(9, 30), QTimeZone::utc())));
        // 14 March is the day of the last check and so not missed on 15 March, and 12 March lies
        // before it.
        QCOMPARE(names(controller.birthdaysToAnnounce()), QStringList{});

        // Any other change refreshes without the first-check flag.
        testHub().post(Notifications::BirthdayChanged, nullptr);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(1).toBool(), false);
    }

    void emptyStoreGivesEmptySelection()
    {
        ScopedSettings settings;
        ScopedClock clock(Today);
        QMEvents store(false, QMEvents::Parts{settings.store(), testHub()});
        AnnounceController controller(store);
        QVERIFY(controller.birthdaysToAnnounce().isEmpty());
        QVERIFY(!controller.birthdayAtRow(0));
    }

    // A badge is wanted when today's events are to be shown and there is at least one. The icon is
    // set when that differs from what is shown now, or when forced: 0 events with the badge still
    // shown gives setIcon true and showBadge false.
    void dockBadge_data()
    {
        QTest::addColumn<int>("today");
        QTest::addColumn<bool>("showTodays");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("setIcon");
        QTest::addColumn<bool>("showBadge");
        QTest::newRow("two today: badge appears") << 2 << true << false << false << true << true;
        QTest::newRow("badge already shown: nothing to set")
            << 2 << true << false << true << false << true;
        QTest::newRow("forced: set again") << 2 << true << true << true << true << true;
        QTest::newRow("new day without events: restored")
            << 0 << true << false << true << true << false;
        QTest::newRow("switched off") << 1 << false << false << true << true << false;
        QTest::newRow("nothing and not shown") << 0 << true << false << false << false << false;
    }

    void dockBadge()
    {
        QFETCH(int, today);
        QFETCH(bool, showTodays);
        QFETCH(bool, force);
        QFETCH(bool, shown);
        const DockBangDecision d = dockBang(today, showTodays, force, shown);
        QTEST(d.setIcon, "setIcon");
        QTEST(d.showBadge, "showBadge");
    }
};

QTEST_GUILESS_MAIN(TestAnnounceSelection)
#include "tst_announceselection.moc"
