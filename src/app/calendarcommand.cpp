/*
 * Runs the calendar exporter once over a headless application without a card index, registering
 * the setting defaults before the export starts, and returns the export's result.
 */
#include "app/calendarcommand.h"

#include "app/application.h"
#include "app/exportcommand.h"
#include "importexport/exporters.h"
#include "settings/defaults.h"
#include "textblocks/textblockmanager.h"

int CalendarCommand::run(int years, std::FILE* out, std::FILE* err)
{
    Application application(Application::headlessParts(QString()));
    Defaults::registerDefaults(application.settings());
    return ExportCommand::run(
        application, CalendarExporter(application.settings(), application.textBlocks(), years), out,
        err);
}
