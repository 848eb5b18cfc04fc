/*
 * Supplies the menu and panel texts and the output of the two exports. The text export hands the
 * events to TextExport and ignores the reference day. The calendar export carries state:
 * chooseOptions() stores the answer in m_years, and bytes() passes it on with the reference day
 * and the current settings. The question must therefore come before the write; without it the
 * constructor's number of years applies.
 */
#include "importexport/exporters.h"

#include "calendarfeed/calendarfeed.h"
#include "importexport/textexport.h"

#include <QDir>

QString TextExporter::menuText() const
{
    return tr("Export…");
}

QString TextExporter::panelTitle() const
{
    return tr("Export Birthdays");
}

QString TextExporter::suggestedName() const
{
    return tr("Exported birthdays.txt");
}

QStringList TextExporter::nameFilters() const
{
    return {tr("Text files (*.txt)")};
}

QByteArray TextExporter::bytes(const QMEventList& events, const DateComponents&) const
{
    return TextExport::utf8(events);
}

CalendarExporter::CalendarExporter(const SettingsStore& settings, const TextBlockManager& blocks,
                                   int years)
    : m_settings(settings), m_blocks(blocks), m_years(years)
{
}

QString CalendarExporter::menuText() const
{
    return tr("Export Calendar…");
}

QString CalendarExporter::panelTitle() const
{
    return tr("Export Calendar");
}

QString CalendarExporter::suggestedName() const
{
    return tr("Birthdays.ics");
}

QStringList CalendarExporter::nameFilters() const
{
    return {tr("iCalendar files (*.ics)")};
}

QString CalendarExporter::panelDirectory() const
{
    return QDir::homePath();
}

bool CalendarExporter::chooseOptions(Dialogs& dialogs)
{
    // Positions in choice.buttons below, compared with what runAlert() returns, so the two orders
    // must change together.
    enum
    {
        Repeating,
        WithAges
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
    // Cancel, at position 2, ends here too, before m_years is touched, so an earlier choice stays.
    if (answer != Repeating && answer != WithAges)
        return false;
    // Repeating gives 0 and WithAges gives 5, the two meanings the constructor's years also has.
    m_years = answer == WithAges ? ChoiceYears : 0;
    return true;
}

Dialogs::Alert CalendarExporter::failureAlert(const QString& path, const QString& reason) const
{
    Dialogs::Alert failure;
    failure.title = tr("Error");
    // Both arguments go into one arg() call, which replaces in a single pass: a path holding "%2"
    // is shown as it is and does not swallow the reason.
    failure.message = tr("The calendar could not be exported to “%1”.\n\nThe system reported: %2")
                          .arg(QDir::toNativeSeparators(path), reason);
    return failure;
}

QByteArray CalendarExporter::bytes(const QMEventList& events, const DateComponents& today) const
{
    return CalendarFeed::text(events, today, CalendarFeedOptions::fromSettings(m_settings, m_years),
                              m_blocks);
}
