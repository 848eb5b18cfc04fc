#pragma once

// Passes over many events spend most of their time waiting for each event's object, which
// lies anywhere on the heap: asking for the objects a few places ahead lets those waits overlap.

#include "model/qmevent.h"

namespace EventPrefetch {

// How far ahead a pass asks: far enough to hide a wait, near enough to stay in the cache.
inline constexpr qsizetype Distance = 8;

// The first lines of the object, which hold what the date, the flags and the name read.
inline void prefetch(const QMEvent* event)
{
    const char* bytes = reinterpret_cast<const char*>(event);
    for (int offset = 0; offset < 256; offset += 64)
        __builtin_prefetch(bytes + offset);
}

// Prefetches the event `Distance` places after `index`, if there is one.
inline void prefetchAhead(const QMEventList& events, qsizetype index)
{
    if (index + Distance < events.size())
        prefetch(events[index + Distance].get());
}

} // namespace EventPrefetch
