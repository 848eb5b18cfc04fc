#include "announce/announcecontroller.h"

#include "announce/announceselection.h"
#include "platform/clock.h"
#include "platform/notificationcenter.h"
#include "platform/rootpart.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"
#include "store/qmevents.h"

AnnounceController& AnnounceController::announcer()
{
    return RootPart<AnnounceController>::get("AnnounceController::announcer");
}

AnnounceController::AnnounceController(QMEvents& store, QObject* parent)
    : QObject(parent), m_store(store)
{
    moveLastLaunchForward();
    NotificationCenter& center = m_store.notifications();
    connect(&center, &NotificationCenter::birthdayChangedNotification, this,
            [this](const Notification&) { updateView(); });
    connect(&center, &NotificationCenter::prefsChangedNotification, this,
            [this](const Notification&) { updateView(); });
    connect(&center, &NotificationCenter::dayChanged, this, &AnnounceController::dayChanged);
    birthdaysToAnnounce();
}

AnnounceController::~AnnounceController() = default;

DateComponents AnnounceController::announceDateComponents()
{
    return QMEvent::currentDateComponents();
}

void AnnounceController::moveLastLaunchForward()
{
    SettingsStore& settings = m_store.settings();
    const QDateTime last = settings.dateForKey(Keys::LastLaunch);
    m_missedCompareDate = last.isValid() ? std::optional<QDateTime>(last) : std::nullopt;
    settings.setDate(Clock::now(), Keys::LastLaunch);
    settings.synchronize();
}

QMEventList AnnounceController::birthdaysToAnnounce()
{
    if (!m_birthdaysToAnnounce)
        getBirthdaysToAnnounceArray();
    return *m_birthdaysToAnnounce;
}

void AnnounceController::getBirthdaysToAnnounceArray()
{
    setBirthdaysToAnnounce(AnnounceSelection::birthdaysToAnnounce(
        m_store, announceDateComponents(), m_missedCompareDate.value_or(QDateTime())));
}

QMEventPtr AnnounceController::birthdayAtRow(int row)
{
    const QMEventList list = birthdaysToAnnounce();
    if (row < 0 || row >= list.size())
        return nullptr;
    return list.at(row);
}

void AnnounceController::updateView()
{
    const QMEventList old = m_birthdaysToAnnounce.value_or(QMEventList());
    getBirthdaysToAnnounceArray();
    Q_EMIT updated(old, m_firstCheckToday);
    m_firstCheckToday = false;
}

void AnnounceController::dayChanged(const Notification&)
{
    moveLastLaunchForward();
    m_firstCheckToday = true;
    updateView();
}
