#pragma once

// The month, day and locked flag of every event of a list, packed three bytes an event: a pass
// that looks at every event's date (the announcement's) reads these instead of each event's
// object, which lies anywhere on the heap, and asks only the few events in reach. The table
// keeps itself in step with the list: it holds a copy of the list, so that any change of the
// holder's list shows as another array, and it is made anew once an event's date or flags may
// have changed (QMEvent::changeCount, ABPerson::changeCount, AddressBook::generation).

#include "model/qmevent.h"

#include <vector>

class EventDayTable
{
public:
    struct Day
    {
        quint8 month; // 1 to 12 for a plain day
        quint8 day;   // 1 to 31 for a plain day
        quint8 flags;
    };
    static constexpr quint8 Locked = 1;
    // A date outside the plain days (none, or components out of range), or an event whose
    // changes are not counted: ask the event itself.
    static constexpr quint8 AskEvent = 2;

    // The days of the events by position, made anew when the table no longer describes them.
    const std::vector<Day>& daysOf(const QMEventList& events);

private:
    bool describes(const QMEventList& events) const;
    static Day dayOf(const QMEvent& event);

    QMEventList m_events;
    quint64 m_eventChanges = 0;
    quint64 m_personChanges = 0;
    quint64 m_generation = 0;
    std::vector<Day> m_days;
};
