#include "app/calendarcommand.h"

#include "app/exportcommand.h"
#include "importexport/exporters.h"
#include "platform/settingsstore.h"
#include "textblocks/textblockmanager.h"

int CalendarCommand::run(int years, std::FILE* out, std::FILE* err)
{
    return ExportCommand::run(CalendarExporter(SettingsStore::standard(),
                                               TextBlockManager::sharedTextBlockManager(), years),
                              out, err);
}
