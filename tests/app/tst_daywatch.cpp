// The day watch, tick by tick under a frozen clock: a new day is noticed once, in the tick
// that follows midnight or a change of the zone; the screen is compared before the day.

#include "app/daywatch.h"
#include "platform/clock.h"
#include "platform/notificationcenter.h"
#include "testenvironment.h"

#include <QTest>

namespace {
const QTimeZone Utc = QTimeZone::utc();
// Fixed offsets in seconds have no daylight saving, so the expected days hold on any date.
const QTimeZone Plus3(3 * 3600);
const QTimeZone Minus5(-5 * 3600);

// Records, in order, the name and sender of everything posted to testHub() from its construction
// on. As the last member, context is destroyed first, which cuts the connection before the lists
// it fills are gone.
struct Posts
{
    Posts()
    {
        QObject::connect(&testHub(), &NotificationCenter::posted, &context,
                         [this](const Notification& n) {
                             names.append(n.name);
                             senders.append(n.sender.data());
                         });
    }
    QStringList names;
    QList<QObject*> senders;
    QObject context;
};
} // namespace

// The tests call checkIfDayOrScreenChanged() themselves instead of waiting for the timer, and move
// the clock, zone or screen between calls. What the watch posts to testHub() is collected by
// Posts. start() must come first, since it sets the state that the first tick is compared with.
class TestDayWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The clock or the zone moves between two ticks; the zone is taken up only through the
    // reset the watch makes before it reads the day.
    void aNewDayIsPostedOnceInTheNextTick_data()
    {
        // A row crosses a day by the clock or by the zone: 22:00:05 UTC is 01:00:05 the next day
        // at +3, and 02:00:05 is 21:00:05 the day before at -5, while 12:00:05 at +3 is still the
        // same day. A day earlier counts as a change just like a later one.
        QTest::addColumn<QDateTime>("before");
        QTest::addColumn<QDateTime>("after");
        QTest::addColumn<QTimeZone>("zoneAfter");
        QTest::addColumn<int>("dayChanges");
        const QDate d(2026, 12, 18);
        QTest::newRow("midnight") << QDateTime(d, QTime(23, 59, 58), Utc)
                                  << QDateTime(d.addDays(1), QTime(0, 0, 3), Utc) << Utc << 1;
        QTest::newRow("clock set back a day")
            << QDateTime(d, QTime(9, 0), Utc) << QDateTime(d.addDays(-1), QTime(9, 0), Utc) << Utc
            << 1;
        QTest::newRow("same day") << QDateTime(d, QTime(9, 0), Utc)
                                  << QDateTime(d, QTime(23, 59, 59), Utc) << Utc << 0;
        QTest::newRow("zone east across midnight")
            << QDateTime(d, QTime(22, 0), Utc) << QDateTime(d, QTime(22, 0, 5), Utc) << Plus3 << 1;
        QTest::newRow("zone west across midnight")
            << QDateTime(d, QTime(2, 0), Utc) << QDateTime(d, QTime(2, 0, 5), Utc) << Minus5 << 1;
        QTest::newRow("zone within the day")
            << QDateTime(d, QTime(12, 0), Utc) << QDateTime(d, QTime(12, 0, 5), Utc) << Plus3 << 0;
    }
    void aNewDayIsPostedOnceInTheNextTick()
    {
        QFETCH(QDateTime, before);
        QFETCH(QDateTime, after);
        QFETCH(QTimeZone, zoneAfter);
        QFETCH(int, dayChanges);
        ScopedClock clock(before, Utc);
        QObject sender;
        DayWatch watch(
            testHub(), [] { return QRectF(0, 0, 100, 100); }, &sender);
        // Empty during the first tick, so the reset then changes nothing. Later the new zone is
        // applied only inside the callback, so the zone rows pass only if the watch calls it
        // before reading the day.
        std::optional<QTimeZone> pendingZone;
        watch.setTimeZoneReset([&] {
            if (pendingZone)
                Clock::setLocalTimeZone(*pendingZone);
        });
        Posts posts;
        watch.start();
        watch.checkIfDayOrScreenChanged();
        QCOMPARE(posts.names, QStringList());

        clock.set(after);
        pendingZone = zoneAfter;
        watch.checkIfDayOrScreenChanged();
        QCOMPARE(int(posts.names.count(Notifications::DayChanged)), dayChanges);
        // A second tick at the same time must add nothing: the watch has to remember the new day
        // once it has posted it.
        watch.checkIfDayOrScreenChanged();
        QCOMPARE(int(posts.names.count(Notifications::DayChanged)), dayChanges);
        QVERIFY(posts.names.count(Notifications::ScreenRectChanged) == 0);
        for (QObject* s : std::as_const(posts.senders))
            QCOMPARE(s, &sender);
        watch.stop();
    }

    void theScreenIsComparedBeforeTheDay()
    {
        ScopedClock clock(QDateTime(QDate(2026, 12, 18), QTime(23, 59, 58), Utc), Utc);
        QRectF screen(0, 0, 1280, 1000);
        int asked = 0;
        DayWatch watch(
            testHub(),
            [&] {
                ++asked;
                return screen;
            },
            nullptr);
        Posts posts;
        watch.start();
        // Half a unit of height is enough to count, so the rectangles must not be rounded before
        // they are compared.
        screen = QRectF(0, 0, 1280, 999.5);
        clock.set(QDateTime(QDate(2026, 12, 19), QTime(0, 0, 2), Utc));
        watch.checkIfDayOrScreenChanged();
        // Both changes fall into one tick, which makes their order visible in the list.
        QCOMPARE(posts.names,
                 QStringList({Notifications::ScreenRectChanged, Notifications::DayChanged}));
        QCOMPARE(watch.recentScreenRect(), screen);
        // Nothing new: nothing posted, and only one question per tick from now on.
        asked = 0;
        watch.checkIfDayOrScreenChanged();
        QCOMPARE(posts.names.size(), 2);
        QCOMPARE(asked, 1);
        // Moved only: still a change.
        screen.moveTo(1280, 0);
        // The size is unchanged and only the origin differs, so comparing sizes alone would miss
        // this.
        watch.checkIfDayOrScreenChanged();
        QCOMPARE(posts.names.count(Notifications::ScreenRectChanged), 2);
    }

    void itTicksEveryFiveSecondsOnceStarted()
    {
        // With no function to ask for the screen, start() must still work and leave the remembered
        // rectangle empty.
        DayWatch watch(testHub(), {}, nullptr);
        QVERIFY(!watch.isRunning());
        watch.start();
        QVERIFY(watch.isRunning());
        QCOMPARE(watch.recentScreenRect(), QRectF());
        QCOMPARE(watch.interval(), 5000);
        watch.stop();
        QVERIFY(!watch.isRunning());
    }
};

QTEST_GUILESS_MAIN(TestDayWatch)
#include "tst_daywatch.moc"
