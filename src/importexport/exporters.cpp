#include "importexport/exporters.h"

#include "calendarfeed/calendarfeed.h"
#include "importexport/textexport.h"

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
    return {tr("Calendars (*.ics)")};
}

QByteArray CalendarExporter::bytes(const QMEventList& events, const DateComponents& today) const
{
    return CalendarFeed::text(events, today, CalendarFeedOptions::fromSettings(m_settings, m_years),
                              m_blocks);
}
