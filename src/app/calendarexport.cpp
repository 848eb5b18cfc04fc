/*
 * Asks two questions and then writes one file. run() goes from the alert to the save panel, the
 * feed text and the atomic write, and returns at the first refusal, so no text is made before both
 * questions are answered. A failed write is logged and shown in a second alert; success is told
 * only by the outcome.
 */
#include "app/calendarexport.h"

#include "calendarfeed/calendarfeed.h"
#include "platform/atomicfile.h"
#include "platform/dialogs.h"
#include "platform/logging.h"
#include "store/qmevents.h"

#include <QDir>

CalendarExport::Outcome CalendarExport::run(const QMEvents& store, Dialogs& dialogs,
                                            const SettingsStore& settings,
                                            const TextBlockManager& blocks)
{
    // These are the positions of the buttons in choice.buttons, which runAlert() answers with, so
    // both lists have to keep the same order.
    enum
    {
        Repeating,
        WithAges,
        Cancel
    };
    Dialogs::Alert choice;
    choice.style = Dialogs::AlertStyle::Informational;
    choice.title = tr("Export Calendar");
    choice.message = tr("Should each birthday repeat every year, or be one event for each of the "
                        "next %1 years, with the age in its title?")
                         .arg(ChoiceYears);
    choice.buttons = {{tr("Repeat Every Year"), Dialogs::ButtonRole::Default},
                      {tr("Next %1 Years, with the Age").arg(ChoiceYears)},
                      {tr("Cancel"), Dialogs::ButtonRole::Cancel}};
    const int answer = dialogs.runAlert(choice);
    // Every other answer counts as cancelling, even a number that belongs to no button.
    if (answer != Repeating && answer != WithAges)
        return Outcome::Cancelled;

    const Dialogs::PanelResult chosen =
        dialogs.runSavePanel(tr("Export Calendar"), QDir::homePath(), tr("Birthdays.ics"),
                             {tr("iCalendar files (*.ics)")});
    if (!chosen.accepted || chosen.path.isEmpty())
        return Outcome::Cancelled;

    // Answer 0 passes 0 years, which means repeating events; answer 1 passes ChoiceYears, so 5.
    const QByteArray text = CalendarFeed::text(
        store.events(), QMEvent::currentDateComponents(),
        CalendarFeedOptions::fromSettings(settings, answer == WithAges ? ChoiceYears : 0), blocks);
    QString why;
    if (!AtomicFile::writeFile(chosen.path, text, &why)) {
        qCWarning(lcApp).noquote() << "CalendarExport: could not write" << chosen.path << "-" << why;
        Dialogs::Alert failure;
        failure.title = tr("Error");
        // Both values go into one arg() call, which fills the markers in a single pass: a file
        // named "100%2.ics" is shown as it is and not filled with the reason.
        failure.message = tr("The calendar could not be exported to “%1”.\n\nThe system reported: %2")
                              .arg(QDir::toNativeSeparators(chosen.path), why);
        dialogs.runAlert(failure);
        return Outcome::Failed;
    }
    return Outcome::Done;
}
