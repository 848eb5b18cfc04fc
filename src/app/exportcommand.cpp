#include "app/exportcommand.h"

#include "app/printcommand.h"
#include "importexport/exporter.h"
#include "store/addressbooksnapshotsource.h"
#include "store/qmevents.h"

int ExportCommand::run(const Exporter& exporter, std::FILE* out, std::FILE* err)
{
    const auto addressBook = PrintCommand::addressBookSnapshot();
    QMEvents store(false, addressBook);
    const int status = PrintCommand::readEvents(store, *addressBook, err);
    const QByteArray bytes = exporter.bytes(store.events(), QMEvent::currentDateComponents());
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
    std::fflush(out);
    return status;
}
