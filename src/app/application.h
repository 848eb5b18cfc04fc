#pragma once

// The one place that holds the shared instances of a running application: the settings store,
// the notification hub, the dialogs, the desktop launcher, the address book, the event store
// and the announcer. It installs each into its class's shared slot, so the shared accessors
// (SettingsStore::standard(), QMEvents::sharedEvents(), ...) hand out this application's
// instances; a part left out is the real one, made on first use as before. Destroying the
// application tears everything down in reverse order and puts back what was shared before,
// so a test can build a whole application with doubles and leave nothing behind.

#include "announce/announcecontroller.h"
#include "app/scopedshared.h"
#include "addressbook/addressbook.h"
#include "desktop/desktoplauncher.h"
#include "platform/dialogs.h"
#include "platform/notificationcenter.h"
#include "platform/settingsstore.h"
#include "store/addressbookeventsource.h"
#include "store/qmevents.h"

#include <memory>

class Application
{
public:
    struct Parts
    {
        std::unique_ptr<SettingsStore> settings;
        std::unique_ptr<NotificationCenter> notificationCenter;
        std::unique_ptr<Dialogs> dialogs;
        std::unique_ptr<DesktopLauncher> launcher;
        std::unique_ptr<AddressBook> addressBook;
        std::shared_ptr<AddressBookEventSource> addressBookEvents;
    };

    explicit Application(Parts parts = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The event store: made on first use, after the settings (it reads "IgnoreAddressBook").
    QMEvents& events();
    // The announcer: made on first use; its making moves "LastLaunch" forward.
    AnnounceController& announcer();
    AnnounceController* announcerOnlyIfCreated() const;

private:
    ScopedShared<std::unique_ptr<SettingsStore>> m_settings;
    ScopedShared<std::unique_ptr<NotificationCenter>> m_notificationCenter;
    ScopedShared<std::unique_ptr<Dialogs>> m_dialogs;
    ScopedShared<std::unique_ptr<DesktopLauncher>> m_launcher;
    ScopedShared<std::unique_ptr<AddressBook>> m_addressBook;
    ScopedShared<std::shared_ptr<AddressBookEventSource>> m_addressBookEvents;
    ScopedShared<std::unique_ptr<QMEvents>> m_events;
    ScopedShared<std::unique_ptr<AnnounceController>> m_announcer;
};
