#pragma once

// A whole announcement on the desktop's doubles: its own settings, a frozen clock, a store of
// list-file birthdays, an 800 × 600 screen, and an attention and tray that record.

#include "announce/announcecontroller.h"
#include "announcewindow/announcewindowcontroller.h"
#include "desktop/desktoplauncher.h"
#include "desktopdoubles.h"
#include "model/birthday.h"
#include "platform/notificationcenter.h"
#include "settings/settingskeys.h"
#include "store/qmevents.h"
#include "testenvironment.h"

#include <QTimeZone>
#include <memory>

inline const QDate Today(2024, 3, 14);

inline std::shared_ptr<Birthday> birthdayIn(const QString& name, int days, bool locked = false)
{
    const QDate d = Today.addDays(days);
    return Birthday::birthdayWithName(name, DateComponents(1990, d.month(), d.day()), true, locked);
}

// Opens nothing; remembers the links it was asked to open.
class RecordingLauncher : public DesktopLauncher
{
public:
    QList<QUrl> opened;
    bool startDetached(const QString&, const QStringList&) override { return true; }
    bool showItems(const QList<QUrl>&) override { return true; }
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
};

struct AnnounceWindowFixture
{
    ScopedSettings settings;
    ScopedClock clock{Today};
    QMEvents store{false, QMEvents::Parts{settings.store(), testHub()}};
    FakeScreenInfo screens{QRect(0, 0, 800, 600)};
    RecordingAttention attention;
    FakeTray tray;
    RecordingLauncher launcher;
    // The people shown in the address book.
    QMEventList openedInAddressBook;
    std::unique_ptr<AnnounceController> announcer;
    std::unique_ptr<AnnounceWindowController> controller;

    AnnounceWindowFixture()
    {
        // The previous check was yesterday morning.
        settings.store().setDate(QDateTime(Today.addDays(-1), QTime(8, 0), QTimeZone::utc()),
                                 Keys::LastLaunch);
    }

    AnnounceWindowController& start()
    {
        announcer = std::make_unique<AnnounceController>(store);
        controller = std::make_unique<AnnounceWindowController>(AnnounceWindowController::Parts{
            *announcer, screens, attention, tray, launcher,
            [this](const QMEventPtr& event) { openedInAddressBook.append(event); }});
        return *controller;
    }

    QWidget& window() { return *controller->window(); }

    // Midnight and a few days on, as the day watch would post it.
    void advanceDays(int days)
    {
        clock.set(QDateTime(Today.addDays(days), QTime(0, 0, 3), QTimeZone::utc()));
        testHub().post(Notifications::DayChanged, nullptr);
    }

    ~AnnounceWindowFixture()
    {
        controller.reset();
        announcer.reset();
    }
};
