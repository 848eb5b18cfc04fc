#include "importexport/exporter.h"

#include "importexport/importexportcommands.h"
#include "platform/atomicfile.h"
#include "platform/logging.h"

Exporter::~Exporter() = default;

Dialogs::Alert Exporter::failureAlert(const QString&, const QString& reason) const
{
    return ImportExportCommands::exportFailedAlert(reason);
}

bool Exporter::writeFile(const QString& path, const QMEventList& events,
                         const DateComponents& today, QString* reason) const
{
    // Each step can be the one that finds the disk full (the sync too); the file is replaced
    // only by the last, and keeps its mode and owner.
    QString why;
    if (AtomicFile::writeFile(path, bytes(events, today), &why))
        return true;
    qCWarning(lcApp).noquote() << "Exporter::writeFile: could not write" << path << "-" << why;
    if (reason)
        *reason = why;
    return false;
}
