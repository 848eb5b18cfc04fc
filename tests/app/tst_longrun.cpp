// The application running for a long time: every refresh that replaces the events (a new day,
// the address book read again, a change of the list) is followed by one release of the freed
// memory, and no window or controller holds on to the events that a reload has replaced.

#include "app/daywatch.h"
#include "app/desktopwindows.h"
#include "desktop/desktoplauncher.h"
#include "app/memoryrelease.h"
#include "appfixture.h"
#include "listwindow/allbirthdayscontroller.h"

#include <QTableView>
#include <memory>
#include <vector>

namespace {
QDateTime noonOf(const QDate& day)
{
    return QDateTime(day, QTime(12, 0), QTimeZone::utc());
}

void addPeople(FakeAddressBook& book, int count)
{
    for (int i = 0; i < count; ++i)
        book.people.append({QStringLiteral("Person %1").arg(i),
                            DateComponents(1970 + i % 40, 1 + i % 12, 1 + i % 28),
                            {DateComponents(2000, 1 + (i + 6) % 12, 1 + (i + 3) % 28)}});
}

std::vector<std::weak_ptr<QMEvent>> addressBookEventsOf(const QMEvents& store)
{
    std::vector<std::weak_ptr<QMEvent>> events;
    for (const QMEventPtr& e : store.eventsInStoreLocation(AddressBookLocation))
        events.push_back(e);
    return events;
}

qsizetype alive(const std::vector<std::weak_ptr<QMEvent>>& events)
{
    return std::count_if(events.begin(), events.end(),
                         [](const std::weak_ptr<QMEvent>& e) { return !e.expired(); });
}
} // namespace

class TestLongRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Requests made while a refresh runs come to one release once the event loop is free;
    // a tick on the same day is no refresh.
    void aRefreshIsFollowedByOneRelease_data()
    {
        QTest::addColumn<bool>("newDay");
        QTest::addColumn<bool>("addressBook");
        QTest::addColumn<bool>("listChange");
        QTest::addColumn<int>("releases");
        QTest::newRow("new day") << true << false << false << 1;
        QTest::newRow("address book read again") << false << true << false << 1;
        QTest::newRow("a birthday added") << false << false << true << 1;
        QTest::newRow("all three at once") << true << true << true << 1;
        QTest::newRow("a tick on the same day") << false << false << false << 0;
    }
    void aRefreshIsFollowedByOneRelease()
    {
        QFETCH(bool, newDay);
        QFETCH(bool, addressBook);
        QFETCH(bool, listChange);
        QFETCH(int, releases);
        AppFixture f;
        int released = 0;
        f.main().memoryRelease().setReleaser([&released] { ++released; });
        f.main().applicationDidFinishLaunching();
        QCoreApplication::processEvents();
        released = 0;

        f.clock.set(noonOf(QDate(2026, 12, newDay ? 19 : 18)));
        f.main().dayWatch().checkIfDayOrScreenChanged();
        if (addressBook)
            Q_EMIT f.addressBook->changedExternally();
        if (listChange)
            f.addLocal(QStringLiteral("Ada"));
        // Not while the refresh runs: the old events may still be in the hands of its callers.
        QCOMPARE(released, 0);
        QCoreApplication::processEvents();
        QCOMPARE(released, releases);
        QVERIFY(!f.main().memoryRelease().isPending());
    }

    // The real windows over many new days and address-book reloads: each reload replaces the
    // address book's events, and the replaced ones must go, or a program that runs for months
    // keeps every generation of them.
    void replacedEventsDoNotStay()
    {
        QTemporaryDir dir;
        ScopedClock clock(QDate(2026, 12, 18));
        Application::Parts parts;
        // The real windows, and a desktop that starts nothing.
        parts.launcher = std::make_unique<NoDesktopLauncher>();
        parts.settings = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("q.conf")));
        auto book = std::make_shared<FakeAddressBook>();
        addPeople(*book, 60);
        parts.addressBookEvents = book;
        ScriptedDialogs dialogs;
        parts.dialogs = dialogs.forwarder();
        Application application(std::move(parts));
        MainController controller(application, std::make_unique<DesktopWindows>(application));
        controller.applicationDidFinishLaunching();
        controller.showAllBirthdays();
        QMEvents& store = controller.application().events();
        QCOMPARE(store.count(), 120);
        // A selection and a shown announcement, as a user leaves them.
        AllBirthdaysController& list = AllBirthdaysController::sharedAllBirthdaysController();
        list.selectBirthdays(store.events().mid(3, 5));
        controller.showBirthdays();
        QCoreApplication::processEvents();

        for (int round = 1; round <= 5; ++round) {
            const std::vector<std::weak_ptr<QMEvent>> before = addressBookEventsOf(store);
            clock.set(noonOf(QDate(2026, 12, 18).addDays(round * 5)));
            controller.dayWatch().checkIfDayOrScreenChanged();
            Q_EMIT book->changedExternally();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(store.count(), 120);
            QCOMPARE(alive(before), 0);
        }
        QCOMPARE(list.table()->model()->rowCount(), 120);
    }
};

QTEST_MAIN(TestLongRun)
#include "tst_longrun.moc"
