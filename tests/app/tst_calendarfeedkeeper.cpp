// The calendar feed file the running application keeps: written after changes and new days,
// atomically, only when it differs, and not at all without a path.

#include "app/calendarfeedkeeper.h"
#include "model/birthday.h"
#include "platform/notificationcenter.h"
#include "settings/settingskeys.h"
#include "store/addressbookeventsource.h"
#include "store/qmevents.h"
#include "testenvironment.h"
#include "textblocks/textblockmanager.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened reads as empty, which lets the QTRY checks poll before the feed
// exists.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// One test walks a keeper through its life: no path, a path set, a changed list, an unchanged
// list, a new day, and a path that cannot be written. The steps build on each other's file, so
// their order matters.
class TestCalendarFeedKeeper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsTheFileInStep()
    {
        QTemporaryDir dir;
        ScopedSettings settings;
        ScopedClock clock(QDate(2025, 3, 1));
        NotificationCenter center;
        // The store is given testHub() while the keeper listens on its own center, so the test
        // posts each notification to the keeper by hand.
        QMEvents store(false, QMEvents::Parts{settings.store(), testHub(),
                                              std::make_shared<EmptyAddressBookEventSource>()});
        store.addBirthday(
            Birthday::birthdayWithName("Ann", DateComponents(1980, 4, 1), true, false), true);
        const QString path = dir.filePath(QStringLiteral("birthdays.ics"));

        CalendarFeedKeeper keeper(store, settings.store(), center,
                                  TextBlockManager::sharedTextBlockManager());
        // The short delay lets the fixed 100 ms waits below cover several periods, so a write that
        // should not happen would have time to show.
        keeper.setDelay(20);
        QTest::qWait(100);
        QVERIFY(!QFile::exists(path)); // no path, no file

        settings.store().setObject(path, Keys::CalendarFeedPath);
        QTRY_VERIFY(read(path).contains("SUMMARY:Ann\r\n"));
        const QDateTime first = QFileInfo(path).lastModified();

        store.addBirthday(Birthday::birthdayWithName("Bob", DateComponents(1990, 5, 2), true, false),
                          true);
        center.post(Notifications::BirthdayChanged, nullptr);
        QTRY_VERIFY(read(path).contains("SUMMARY:Bob\r\n"));
        const QByteArray withBob = read(path);

        // Nothing new: the file is left alone.
        center.post(Notifications::BirthdayChanged, nullptr);
        QTest::qWait(100);
        QCOMPARE(read(path), withBob);

        clock.set(QDateTime(QDate(2025, 3, 2), QTime(0, 0, 1), QTimeZone::utc()));
        center.post(Notifications::DayChanged, nullptr);
        // The clock stands one second past midnight but the stamp says 00:00:00: it follows the
        // day, not the moment of writing.
        QTRY_VERIFY(read(path).contains("DTSTAMP:20250302T000000Z"));
        QVERIFY(QFileInfo(path).lastModified() >= first);

        // A folder that cannot take the file keeps what is there and says why.
        settings.store().setObject(dir.filePath(QStringLiteral("missing/feed.ics")),
                                   Keys::CalendarFeedPath);
        // writeNow() reports its result directly, without the delay, so the problem text can be
        // checked at once.
        QVERIFY(!keeper.writeNow());
        QVERIFY(!keeper.problem().isEmpty());
        QCOMPARE(read(path).contains("DTSTAMP:20250302T000000Z"), true);
    }
};

QTEST_GUILESS_MAIN(TestCalendarFeedKeeper)
#include "tst_calendarfeedkeeper.moc"
