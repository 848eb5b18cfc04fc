// The main controller's Import… command and its exporters' commands (Export…, Export
// Calendar…): the forms and their alerts are the import library's; the progress dialog and the
// selection of what came in are added here.

#include "app/appwindows.h"
#include "app/maincontroller.h"
#include "importexport/exporter.h"
#include "importexport/importexportcommands.h"
#include "store/qmevents.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>

namespace {
constexpr qint64 LargeFileBytes = 256 * 1024;
} // namespace

void MainController::menuExport(Exporter& exporter)
{
    m_windows->endEditing();
    ImportExportCommands::menuExport(m_application.events(), exporter, m_application.dialogs());
}

void MainController::menuImport()
{
    m_windows->endEditing();
    const Dialogs::PanelResult chosen =
        m_application.dialogs().runOpenPanel(ImportExportCommands::importPanelTitle(), QString(),
                                             ImportExportCommands::importNameFilters());
    if (chosen.accepted && !chosen.path.isEmpty())
        importFileAtPath(chosen.path);
}

void MainController::importFileAtPath(const QString& path)
{
    // Shown only when reading takes a while; a large file can be cancelled.
    QProgressDialog progress(tr("Importing birthdays…"), tr("Cancel"), 0, 1000,
                             QApplication::activeWindow());
    progress.setWindowTitle(tr("Import"));
    progress.setAccessibleName(tr("Import progress"));
    progress.setWindowModality(Qt::ApplicationModal);
    // A large file gets the dialog at once; a small one only should it take a while.
    progress.setMinimumDuration(QFileInfo(path).size() >= LargeFileBytes ? 0 : 400);
    progress.setAutoReset(false);
    progress.setAutoClose(false);

    TextImportHooks hooks;
    hooks.progress = [&progress](qint64 done, qint64 total) {
        progress.setValue(total > 0 ? int(done * 1000 / total) : 1000);
        return !progress.wasCanceled();
    };
    hooks.readingEnded = [&progress] { progress.close(); };
    hooks.showImported = [this](const QMEventList& imported) {
        showAllBirthdays();
        m_windows->selectBirthdays(imported);
    };
    ImportExportCommands::importFileAtPath(path, m_application.events(), m_application.dialogs(),
                                           hooks);
    validateMenuItems();
}
