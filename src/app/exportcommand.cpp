/*
 * Reads the events with the print command's reader, has the exporter turn them into bytes and
 * writes those to out, passing the reader's status through as the result.
 */
#include "app/exportcommand.h"

#include "app/application.h"
#include "app/printcommand.h"
#include "importexport/exporter.h"
#include "store/qmevents.h"

int ExportCommand::run(Application& application, const Exporter& exporter, std::FILE* out,
                       std::FILE* err)
{
    const int status = PrintCommand::readEvents(application, err);
    const QByteArray bytes =
        exporter.bytes(application.events().events(), QMEvent::currentDateComponents());
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
    std::fflush(out);
    return status;
}
