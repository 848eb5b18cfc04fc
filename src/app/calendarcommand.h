#pragma once

// The headless calendar feed (quillmere --ics): the events that start-up would find, as the
// iCalendar text of the calendar feed on standard output, for the clock's today (which --date
// sets). Nothing is written. Unreadable sources are said on standard error, one line each, and
// make the exit status 1; the feed of the rest is printed all the same.

#include <cstdio>

class CalendarCommand
{
public:
    // years: 0 for repeating events, else one event per occurrence in that many years.
    static int run(int years, std::FILE* out, std::FILE* err);
};
