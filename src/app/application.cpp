#include "app/application.h"

#include "announce/announcecontroller.h"
#include "addressbook/addressbook.h"
#include "desktop/desktoplauncher.h"
#include "platform/dialogs.h"
#include "platform/notificationcenter.h"
#include "platform/settingsstore.h"
#include "store/addressbookeventsource.h"
#include "store/qmevents.h"

// Every slot starts from what the parts give; an empty slot makes the real instance on first
// use, and that instance is still torn down with the application.
Application::Application(Parts parts)
    : m_settings(&SettingsStore::installStandard, std::move(parts.settings)),
      m_notificationCenter(&NotificationCenter::installDefault,
                           std::move(parts.notificationCenter)),
      m_dialogs(&Dialogs::installShared, std::move(parts.dialogs)),
      m_launcher(&DesktopLauncher::installShared, std::move(parts.launcher)),
      m_addressBook(&AddressBook::installSharedAddressBook, std::move(parts.addressBook)),
      m_addressBookEvents(&AddressBookEventSource::installShared,
                          std::move(parts.addressBookEvents)),
      m_events(&QMEvents::installShared, std::unique_ptr<QMEvents>()),
      m_announcer(&AnnounceController::installShared, std::unique_ptr<AnnounceController>())
{
}

Application::~Application() = default;

QMEvents& Application::events()
{
    return QMEvents::sharedEvents();
}

AnnounceController& Application::announcer()
{
    return AnnounceController::announcer();
}

AnnounceController* Application::announcerOnlyIfCreated() const
{
    return AnnounceController::announcerOnlyIfCreated();
}
