#pragma once

// The File menu's Export… and Import… commands from panel to result alert, asked through the
// shared Dialogs, so that the application only calls them from its actions (adding a progress
// dialog) and tests drive them with scripted dialogs. The alerts are built here as well, for
// callers that show them otherwise.

#include "importexport/qmimporter.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QLocale>
#include <functional>

class Exporter;
class QMEvents;

// What the application adds to an import.
struct TextImportHooks
{
    // Passed to the importer: the application's progress dialog, for instance a window-modal
    // QProgressDialog with progressLabel() and a minimum duration, whose callback sets the
    // maximum to `total` and the value to `done` and returns !wasCanceled(). May be empty.
    QMImporter::Progress progress;
    // Called once reading is over, however it ended, before anything else is shown: the
    // progress dialog closes here, so that it never stands over the result. May be empty.
    std::function<void()> readingEnded;
    // Shows the all-birthdays window with exactly these birthdays selected and scrolled to;
    // called only when some were imported, before the result alert. May be empty.
    std::function<void(const QMEventList&)> showImported;
    QLocale locale = QLocale();
};

class ImportExportCommands
{
    Q_DECLARE_TR_FUNCTIONS(ImportExportCommands)

public:
    enum class Outcome
    {
        // The user cancelled a panel or the progress; nothing was reported or changed.
        Cancelled,
        // A failure alert was shown; nothing changed.
        Failed,
        Done
    };
    using ImportHooks = TextImportHooks;

    // Export needs at least one event; Import is always possible.
    static bool canExport(const QMEvents& store);

    // The exporter's choice (if it offers one), the save panel, the write of every event of
    // the store in the exporter's form, and the exporter's alert if writing fails.
    static Outcome menuExport(const QMEvents& store, Exporter& exporter, Dialogs& dialogs);
    // Open panel for text files, then importFileAtPath() with the chosen file.
    static Outcome menuImport(QMEvents& store, Dialogs& dialogs, const ImportHooks& hooks = {});
    // Reads the file and adds its birthdays to the store in one change; then the result alert
    // with the counts (also when none was imported). A file that cannot be read gets its
    // error's alert and changes nothing.
    static Outcome importFileAtPath(const QString& path, QMEvents& store, Dialogs& dialogs,
                                    const ImportHooks& hooks = {});

    // "Import Birthdays", the title of the panel that picks the file.
    static QString importPanelTitle();
    // "Importing birthdays…", for the progress dialog.
    static QString progressLabel();
    static QStringList importNameFilters();
    static Dialogs::Alert exportFailedAlert(const QString& reason);
    static Dialogs::Alert readFailedAlert(const QMError& error);
    static Dialogs::Alert importResultAlert(qint64 imported, qint64 uninterpreted);
};
