#include "app/calendarcommand.h"

#include "app/printcommand.h"
#include "calendarfeed/calendarfeed.h"
#include "platform/settingsstore.h"
#include "store/addressbooksnapshotsource.h"
#include "store/qmevents.h"
#include "textblocks/textblockmanager.h"

int CalendarCommand::run(int years, std::FILE* out, std::FILE* err)
{
    const auto addressBook = PrintCommand::addressBookSnapshot();
    QMEvents store(false, addressBook);
    const int status = PrintCommand::readEvents(store, *addressBook, err);
    const QByteArray text = CalendarFeed::text(
        store.events(), QMEvent::currentDateComponents(),
        CalendarFeedOptions::fromSettings(SettingsStore::standard(), years),
        TextBlockManager::sharedTextBlockManager());
    std::fwrite(text.constData(), 1, size_t(text.size()), out);
    std::fflush(out);
    return status;
}
