#pragma once

// File > Export Calendar…: the calendar feed of every active event written to a file the
// user chooses, as repeating events or as the next years' events with the age, asked through
// the Dialogs seam so that tests answer for the user.

#include <QCoreApplication>

class Dialogs;
class QMEvents;
class SettingsStore;
class TextBlockManager;

class CalendarExport
{
    Q_DECLARE_TR_FUNCTIONS(CalendarExport)

public:
    // The run of years the second choice writes.
    static constexpr int ChoiceYears = 5;

    enum class Outcome
    {
        Cancelled,
        Failed, // said in an alert; nothing was written
        Done
    };
    static Outcome run(const QMEvents& store, Dialogs& dialogs, const SettingsStore& settings,
                       const TextBlockManager& blocks);
};
