/*
 * Holds the event list, answers date and lock queries over it and keeps its address-book share
 * current. Non-silent changes are posted to the notification hub, where the store hears its own
 * post and turns dirty. The date and lock queries also write the missed mark on the events they
 * return, so the order in which they run decides the mark that stays. An outside change of the
 * address book is taken in without touching the list when possible; otherwise the whole share is
 * dropped and fetched again.
 */
#include "store/qmevents.h"

#include "model/qmaddressbookevent.h"
#include "platform/dialogs.h"
#include "platform/logging.h"
#include "platform/rootpart.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"
#include "store/addressbookeventsource.h"

#include <array>
#include <utility>

namespace {

// A reference day as a plain calendar day: its calendar set to GMT, no zone of its own.
DateComponents plainDay(DateComponents d)
{
    if (d.calendar)
        d.calendar->timeZone = gmtTimeZone();
    d.timeZone.reset();
    return d;
}

// Days between the two plain days; a latest occurrence must lie strictly between them.
qint64 missedGap(const DateComponents& reference, const DateComponents& since)
{
    return plainDay(reference).dayNumber() - plainDay(since).dayNumber();
}

// With a reference of 10 March and a last look on 7 March the gap is 3: events 1 or 2 days back (9
// and 8 March) are missed, while those of the 7th (3) and the 10th (0) are not.
bool isMissed(const QMEvent& e, const ReferenceDay& ref, qint64 gap)
{
    const qint64 s = e.daysSinceFrom(ref);
    return s > 0 && s < gap;
}
} // namespace

QMEvents::QMEvents(const Parts& parts)
    : QMEvents(!parts.settings.boolForKey(Keys::IgnoreAddressBook), parts)
{
}

QMEvents::QMEvents(bool includingSystemAddressBook, const Parts& parts)
    : m_settings(parts.settings), m_hashesListFile(parts.hashesListFile),
      m_notifications(parts.notifications),
      m_eventSettings(EventSettings::of(parts.settings)), m_dialogs(parts.dialogs),
      m_addressBook(parts.addressBook)
{
    if (!m_addressBook) {
        Q_ASSERT_X(false, "QMEvents", "made without an address-book source");
        qCCritical(lcStore) << "QMEvents: made without an address-book source; the address book "
                               "is left out";
        // An empty source takes its place, so that the connection below and later reloads need no
        // null check.
        m_addressBook = std::make_shared<EmptyAddressBookEventSource>();
    }
    connect(&m_notifications, &NotificationCenter::birthdayChangedNotification, this,
            &QMEvents::birthdayChanged);
    if (includingSystemAddressBook)
        addBirthdaysFromAddressBookSilent();
    connect(&m_settings, &SettingsStore::valueChanged, this, &QMEvents::observeSettingChanged);
    connect(m_addressBook.get(), &AddressBookEventSource::changedExternally, this,
            [this] { addressBookChangedExternal(); });
    m_dirty = false;
}

QMEvents::~QMEvents() = default;

QMEvents& QMEvents::sharedEvents()
{
    return RootPart<QMEvents>::get("QMEvents::sharedEvents");
}

Dialogs& QMEvents::dialogs() const
{
    if (m_dialogs)
        return *m_dialogs;
    qCWarning(lcStore) << "QMEvents: no dialogs were given; the question is declined";
    // Static because a reference to it is returned and must outlive this call.
    static HeadlessDialogs none;
    return none;
}

void QMEvents::postChange()
{
    m_notifications.post(Notifications::BirthdayChanged, this);
}

void QMEvents::adopt(const QMEventList& events) const
{
    // The events get the address of the store's member, not a set of values of their own, so that
    // observeSettingChanged() can renew it in place for all of them.
    for (const QMEventPtr& e : events)
        e->setEventSettings(&m_eventSettings);
}

void QMEvents::setEvents(const QMEventList& events)
{
    adopt(events);
    m_events = events;
}

void QMEvents::addBirthday(const QMEventPtr& event, bool silent)
{
    event->setEventSettings(&m_eventSettings);
    m_events.append(event);
    if (!silent)
        postChange();
}

void QMEvents::addBirthdays(const QMEventList& events, bool silent)
{
    // Each event is added silently, so that a batch of 50 posts one change and not 50.
    for (const QMEventPtr& e : events)
        addBirthday(e, true);
    if (!silent)
        postChange();
}

void QMEvents::removeBirthday(const QMEventPtr& event, bool silent)
{
    m_events.removeIf([&](const QMEventPtr& e) { return e == event; });
    if (!silent)
        postChange();
}

void QMEvents::removeBirthdays(const QMEventList& events, bool silent)
{
    for (const QMEventPtr& e : events)
        removeBirthday(e, true);
    if (!silent)
        postChange();
}

void QMEvents::clearAll(QObject*)
{
    // Address-book events stay in the list; only the file's share goes.
    removeBirthdays(eventsInStoreLocation(ListFileLocation), true);
    postChange();
    // Our own observer has just marked the store dirty; an emptied list has nothing to save.
    setDirty(false);
}

QMEventList QMEvents::eventsWithinDays(qint64 days) const
{
    return eventsWithinDays(days, QMEvent::currentDateComponents());
}

QMEventList QMEvents::eventsWithinDays(qint64 days, const DateComponents& before) const
{
    QMEventList result;
    const ReferenceDay ref(before);
    for (const QMEventPtr& e : m_events) {
        // The limit counts: with 7 days, an event exactly 7 days ahead is listed, as is one of
        // today (0).
        if (e->active() && e->daysUntilFrom(ref) <= days) {
            e->setMissed(false);
            result.append(e);
        }
    }
    return result;
}

QMEventList QMEvents::lockedEvents() const
{
    QMEventList result;
    for (const QMEventPtr& e : m_events) {
        if (e->locked()) {
            e->setMissed(false);
            result.append(e);
        }
    }
    return result;
}

QMEventList QMEvents::eventsInStoreLocation(quint32 location) const
{
    QMEventList result;
    for (const QMEventPtr& e : m_events)
        if (e->storeLocation() == location)
            result.append(e);
    return result;
}

QMEventList QMEvents::eventsBetweenTodayAnd(const DateComponents& since) const
{
    return eventsBetween(QMEvent::currentDateComponents(), since);
}

QMEventList QMEvents::eventsBetween(const DateComponents& reference,
                                    const DateComponents& since) const
{
    // A last look yesterday gives a gap of 1, which leaves no day to have missed.
    const qint64 gap = missedGap(reference, since);
    QMEventList result;
    if (gap <= 1)
        return result; // no day lies strictly between
    const ReferenceDay ref(plainDay(reference));
    for (const QMEventPtr& e : m_events) {
        if (e->active() && isMissed(*e, ref, gap)) {
            e->setMissed(true);
            result.append(e);
        }
    }
    return result;
}

QMEvents::AnnouncementParts QMEvents::announcementParts(const DateComponents& reference,
                                                        const std::optional<DateComponents>& since,
                                                        qint64 days,
                                                        const DateComponents& before) const
{
    AnnouncementParts parts;
    // Without `since` the gap is 0, which no distance can satisfy, so nothing is missed.
    const qint64 gap = since ? missedGap(reference, *since) : 0;
    const ReferenceDay missedRef(plainDay(reference));
    const ReferenceDay comingRef(before);
    // The two reference days are the same day when the announcement is made for today.
    const bool sameDay =
        missedRef.dayNumber() == comingRef.dayNumber() && missedRef.year() == comingRef.year();
    // Missed and coming depend on the month and day alone: worked out once per day of the year,
    // the pass reads each event's day from the table and asks only the events in reach.
    const auto reachOf = [&](const QMEvent::Ymd& date) -> std::pair<bool, bool> {
        // One call gives both distances when the two references are the same day; otherwise each
        // is counted from its own reference.
        if (gap > 1 && sameDay) {
            const QMEvent::DayDistances d = QMEvent::distancesOf(date, comingRef, m_eventSettings.februarian);
            return {d.since > 0 && d.since < gap, d.until <= days};
        }
        const qint64 s = gap > 1 ? QMEvent::daysSinceOf(date, missedRef, m_eventSettings.februarian) : 0;
        return {s > 0 && s < gap, QMEvent::daysUntilOf(date, comingRef, m_eventSettings.februarian) <= days};
    };
    // A day sits at month * 32 + day: 7 March at 3 * 32 + 7 = 103, 31 December at 415, the last of
    // the 416 places. Places that the loops skip stay false for both.
    std::array<std::pair<bool, bool>, 13 * 32> reach{};
    for (qint64 month = 1; month <= 12; ++month)
        for (qint64 day = 1; day <= 31; ++day)
            reach[size_t(month * 32 + day)] = reachOf({DateComponents::Undefined, month, day});
    // Entry i of the table belongs to event i of the list; the loop relies on both having the same
    // order.
    const std::vector<EventDayTable::Day>& table = m_days.daysOf(m_events);
    for (qsizetype i = 0; i < m_events.size(); ++i) {
        const EventDayTable::Day day = table[size_t(i)];
        const QMEventPtr& e = m_events[i];
        const bool ask = day.flags & EventDayTable::AskEvent;
        // An event flagged AskEvent is asked for its date and its lock directly, since its table
        // entry does not settle them.
        auto [missed, coming] =
            ask ? reachOf(e->dateYmd()) : reach[size_t(day.month * 32 + day.day)];
        const bool locked = ask ? e->locked() : (day.flags & EventDayTable::Locked) != 0;
        // Neither listed nor locked: its mark stays as it is.
        if (!missed && !coming && !locked)
            continue;
        // active() is asked only of events in reach. An inactive event drops out of missed and
        // coming but can still be listed as locked.
        if ((missed || coming) && !e->active())
            missed = coming = false;
        // One event can be in several parts: 3 days past and so about 362 ahead, it is both missed
        // and coming when `since` is 10 days back and `days` is 365. Its mark then ends cleared,
        // as the coming query would have run later.
        if (missed)
            parts.missed.append(e);
        if (coming)
            parts.coming.append(e);
        if (locked)
            parts.locked.append(e);
        // The last query that returns an event decides its mark. Most marks stay as they
        // are: written only when they change, a pass leaves the events' memory clean.
        const bool mark = (coming || locked) ? false : missed ? true : e->missed();
        if (mark != e->missed())
            e->setMissed(mark);
    }
    return parts;
}

void QMEvents::birthdayChanged(const Notification& notification)
{
    // The post that announces a freshly loaded file leaves the dirty flag alone, since the list
    // then matches its file.
    if (!SettingsStore::toBool(notification.userInfo.value(Notifications::IsDueToLoadingFileKey)))
        setDirty(true);
}

void QMEvents::setDirty(bool dirty)
{
    // A second edit of a list that is already dirty sends no signal.
    if (m_dirty == dirty)
        return;
    m_dirty = dirty;
    Q_EMIT dirtyChanged(dirty);
}

void QMEvents::addBirthdaysFromAddressBookSilent()
{
    // This only appends: an address-book share already in the list must be removed first, or its
    // events would be there twice.
    const QMEventList events = m_addressBook->addressBookEvents();
    adopt(events);
    m_events.append(events);
}

void QMEvents::removeAddressBookBirthdaysSilent()
{
    m_events.removeIf(
        [](const QMEventPtr& e) { return e->storeLocation() == AddressBookLocation; });
}

void QMEvents::reloadAddressBookEvents()
{
    // Removal comes before the setting is asked, so that switching the address book off empties
    // the share and switching it on fills it once.
    removeAddressBookBirthdaysSilent();
    if (!m_settings.boolForKey(Keys::IgnoreAddressBook))
        addBirthdaysFromAddressBookSilent();
    postChange();
}

void QMEvents::addressBookChanged(const Notification&)
{
    reloadAddressBookEvents();
}

void QMEvents::addressBookChangedLocal(const Notification& notification)
{
    addressBookChanged(notification);
}

void QMEvents::addressBookChangedExternal(const Notification& notification)
{
    // The full reload is the fallback and posts the change itself; takeChangedPeopleIn() posts
    // only when it succeeds, so either way there is one post.
    if (!takeChangedPeopleIn())
        addressBookChanged(notification);
}

bool QMEvents::takeChangedPeopleIn()
{
    // Without a list of the people concerned there is nothing to compare, and with the address
    // book ignored no events should be held; both go to the full reload.
    const std::optional<QStringList> uids = m_addressBook->lastExternalChange();
    if (!uids || m_settings.boolForKey(Keys::IgnoreAddressBook))
        return false;
    const QSet<QString> touched(uids->cbegin(), uids->cend());
    QMEventList held;
    for (const QMEventPtr& e : std::as_const(m_events))
        if (e->storeLocation() == AddressBookLocation)
            if (const auto* a = dynamic_cast<const QMAddressBookEvent*>(e.get());
                a && touched.contains(a->addressBookUID()))
                held.append(e);
    // The events they have now: when they are the ones held (a date, a name or a flag changed,
    // no date came or went), the held objects read the new values themselves.
    const QMEventList fresh = m_addressBook->eventsOfPeople(*uids);
    // If a person had two events and one date was removed, 1 fresh event stands against 2 held
    // ones, and the list must be made again.
    if (fresh.size() != held.size())
        return false;
    // Equal counts are not enough: one event gone and another come also gives 2 and 2, so each
    // fresh event must find an equal among those held.
    for (const QMEventPtr& f : fresh)
        if (std::none_of(held.cbegin(), held.cend(),
                         [&](const QMEventPtr& h) { return h->isEqual(*f); }))
            return false;
    Q_EMIT addressBookEventsChanged(held);
    postChange();
    return true;
}

void QMEvents::observeSettingChanged(const QString& key)
{
    // The new values go into the same member whose address the events were given, so it must be
    // assigned in place.
    if (EventSettings::isOneOf(key))
        m_eventSettings = EventSettings::of(m_settings);
    if (key == Keys::IgnoreAddressBook)
        reloadAddressBookEvents();
}
