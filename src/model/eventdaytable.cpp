/*
 * Keeps one small entry per event and rebuilds them all when the list or one of three change
 * counts differs from what was recorded. The reference daysOf returns is to the table itself, so a
 * later call can replace its contents.
 */
#include "model/eventdaytable.h"

#include "addressbook/abperson.h"
#include "addressbook/addressbook.h"
#include "model/eventprefetch.h"

bool EventDayTable::describes(const QMEventList& events) const
{
    // Comparing addresses is enough: m_events shares the array, so a holder that writes to its
    // list gets another one, and this address cannot be reused meanwhile.
    return events.constData() == m_events.constData() && events.size() == m_events.size() &&
           m_eventChanges == QMEvent::changeCount() && m_personChanges == ABPerson::changeCount() &&
           m_generation == AddressBook::generation();
}

EventDayTable::Day EventDayTable::dayOf(const QMEvent& event)
{
    if (!event.changesCounted())
        return {0, 0, AskEvent};
    const QMEvent::Ymd date = event.dateYmd();
    const auto flags = quint8(event.locked() ? Locked : 0);
    // Checked before narrowing to a byte, where a month of 257 would turn into 1.
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31)
        return {0, 0, quint8(flags | AskEvent)};
    return {quint8(date.month), quint8(date.day), flags};
}

const std::vector<EventDayTable::Day>& EventDayTable::daysOf(const QMEventList& events)
{
    if (describes(events))
        return m_days;
    // The counts first: a change while the table is made shows at the next look.
    m_eventChanges = QMEvent::changeCount();
    m_personChanges = ABPerson::changeCount();
    m_generation = AddressBook::generation();
    m_events = events;
    m_days.clear();
    m_days.reserve(size_t(events.size()));
    for (qsizetype i = 0; i < events.size(); ++i) {
        EventPrefetch::prefetchAhead(events, i);
        m_days.push_back(dayOf(*events[i]));
    }
    return m_days;
}
