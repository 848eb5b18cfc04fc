#pragma once

// The headless announcement: the rows the announcement window would list today (the clock's
// today, which --date sets), one line per row, columns joined by a tab, printed without any display.
// The one file it may write is the index of the address book in the cache folder (CardIndex),
// when it had to parse card files; with useIndex false it neither reads nor writes it. Unreadable
// sources are reported on standard error, one line each, and make the exit status 1; the rest is
// printed all the same.

#include <QStringList>
#include <cstdio>
#include <memory>
#include <optional>

class AnnounceTextModel;
class Application;

struct PrintOptions
{
    bool withKind = false; // each line begins with the row's style name and a tab
    // Colours by style: null follows whether standard output is a terminal (and NO_COLOR).
    std::optional<bool> colour;
    bool useIndex = true; // --no-cache: every card file read, no index
};

class PrintCommand
{
public:
    // 0 when every source could be read, 1 otherwise. The first builds the headless parts
    // itself (Application::headlessParts), with the card index unless options say otherwise;
    // the second runs on the parts of an application made with headless parts.
    static int run(const PrintOptions& options, std::FILE* out, std::FILE* err);
    static int run(Application& application, const PrintOptions& options, std::FILE* out,
                   std::FILE* err);

    // Fills the application's store with the list file's birthdays and the address book's
    // dates, as start-up finds them, saying each source that cannot be read on `err`: 0 when
    // every one could be read, 1 otherwise. For every headless mode that shows the events.
    static int readEvents(Application& application, std::FILE* err);

    // The lines of a model, as run() prints them (without colours).
    static QStringList lines(const AnnounceTextModel& model, bool withKind);
};
