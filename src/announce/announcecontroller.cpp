/*
 * Keeps the list of birthdays to announce and emits updated with the previous list when listeners
 * should look again. The list is selected from the store by today's date and the time of the
 * previous launch, and is cached until a birthday, preference or day notification has it selected
 * anew. m_outsideChange carries changed events from the store's signal to the next birthday
 * notification.
 */
#include "announce/announcecontroller.h"

#include "announce/announceselection.h"
#include "platform/clock.h"
#include "platform/notificationcenter.h"
#include "platform/rootpart.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"
#include "store/qmevents.h"

#include <algorithm>
#include <utility>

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
            &AnnounceController::storeChanged);
    // Only parked here: storeChanged takes it up, so it has an effect only when this signal
    // arrives before the notification.
    connect(&store, &QMEvents::addressBookEventsChanged, this,
            [this](const QMEventList& events) { m_outsideChange = events; });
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
    // The old time is read before it is overwritten. Last launched on the 3rd and started on the
    // 5th, the selection compares with the 3rd while the 5th is stored.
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

void AnnounceController::storeChanged(const Notification& notification)
{
    // Emptied at once, so that one set of changes answers for one notification only, even when the
    // full update follows.
    const std::optional<QMEventList> changed = std::exchange(m_outsideChange, std::nullopt);
    if (!changed || notification.sender.data() != &m_store || !m_birthdaysToAnnounce) {
        updateView();
        return;
    }
    // Only values of some people changed: the windows are told only when it shows.
    const QMEventList old = *m_birthdaysToAnnounce;
    getBirthdaysToAnnounceArray();
    const QMEventList& now = *m_birthdaysToAnnounce;
    const bool shown = std::any_of(changed->cbegin(), changed->cend(), [&](const QMEventPtr& e) {
        return old.contains(e) || now.contains(e);
    });
    // Nobody in either list changed and the lists are equal: nothing is emitted, and
    // m_firstCheckToday keeps its value for the next update.
    if (!shown && now == old)
        return;
    Q_EMIT updated(old, m_firstCheckToday);
    m_firstCheckToday = false;
}

void AnnounceController::dayChanged(const Notification&)
{
    // The order matters: updateView selects with the new compare date and emits the flag before
    // clearing it.
    moveLastLaunchForward();
    m_firstCheckToday = true;
    updateView();
}
