/*
 * Runs an export or import from the first question to the closing alert and reports how it ended
 * as an Outcome. An export passes through the exporter's options, the save panel and the write, in
 * that order. An import reads the whole file into a QMImporter first and touches the store only
 * after cancellation and read errors are ruled out. The alert builders hold no state and only turn
 * an error, a reason or counts into text.
 */
#include "importexport/importexportcommands.h"

#include "importexport/exporter.h"
#include "platform/logging.h"
#include "store/qmevents.h"

bool ImportExportCommands::canExport(const QMEvents& store)
{
    return store.count() > 0;
}

QString ImportExportCommands::importPanelTitle()
{
    return tr("Import Birthdays");
}

QString ImportExportCommands::progressLabel()
{
    return tr("Importing birthdays…");
}

QStringList ImportExportCommands::importNameFilters()
{
    // Text files without the extension exist too; the second filter lets the user pick them.
    return {tr("Text files (*.txt)"), tr("All files (*)")};
}

Dialogs::Alert ImportExportCommands::exportFailedAlert(const QString& reason)
{
    Dialogs::Alert alert;
    alert.style = Dialogs::AlertStyle::Warning;
    alert.title = tr("Error");
    // Stands alone when the reason is empty; otherwise the system's words follow as a paragraph of
    // their own.
    alert.message = tr("Could not export birthdays. An unknown error occured.");
    // The system knows more than "unknown" (a full disk, a folder without write permission).
    if (!reason.isEmpty())
        alert.message += QStringLiteral("\n\n") + tr("The system reported: %1").arg(reason);
    return alert;
}

Dialogs::Alert ImportExportCommands::readFailedAlert(const QMError& error)
{
    Dialogs::Alert alert;
    alert.style = Dialogs::AlertStyle::Warning;
    alert.title = error.localizedDescription;
    // Three Cocoa codes get a message of their own; other errors fall through to the general
    // sentence, while the title still carries the error's own description.
    if (error.is(ErrorDomain::Cocoa, CocoaError::FileReadNoSuchFile))
        alert.message = tr("The file doesn’t exist.");
    else if (error.is(ErrorDomain::Cocoa, CocoaError::FileReadNoPermission))
        alert.message = tr("You don’t have permission.");
    else if (error.is(ErrorDomain::Cocoa, CocoaError::FileReadTooLarge))
        alert.message = tr("The file is too large to be imported.");
    else
        alert.message = tr("The file could not be read.");
    return alert;
}

Dialogs::Alert ImportExportCommands::importResultAlert(qint64 imported, qint64 uninterpreted)
{
    Dialogs::Alert alert;
    alert.style = Dialogs::AlertStyle::Informational;
    alert.title = tr("Import successful");
    // The number given to tr() picks the plural form and fills %Ln. Narrowing to int loses nothing
    // for an importer's counts: they cannot exceed the characters of the text, which fit in an
    // int.
    alert.message = tr("%Ln birthdays were successfully imported.", nullptr, int(imported));
    if (uninterpreted > 0)
        alert.message += u' ' + tr("However, %Ln lines in the input file could not be interpreted.",
                                   nullptr, int(uninterpreted));
    return alert;
}

ImportExportCommands::Outcome
ImportExportCommands::menuExport(const QMEvents& store, Exporter& exporter, Dialogs& dialogs)
{
    // Comes before the panel because the exporter keeps the answer for the bytes() call inside
    // writeFile().
    if (!exporter.chooseOptions(dialogs))
        return Outcome::Cancelled;
    const Dialogs::PanelResult chosen =
        dialogs.runSavePanel(exporter.panelTitle(), exporter.panelDirectory(),
                             exporter.suggestedName(), exporter.nameFilters());
    if (!chosen.accepted || chosen.path.isEmpty())
        return Outcome::Cancelled;
    QString reason;
    // Events and current day are fetched only now, after the dialogs, so a panel left open past
    // midnight still gives the day of the write.
    if (exporter.writeFile(chosen.path, store.events(), QMEvent::currentDateComponents(), &reason))
        return Outcome::Done;
    // Virtual, so an exporter can name the path; the base class falls back to exportFailedAlert().
    dialogs.runAlert(exporter.failureAlert(chosen.path, reason));
    return Outcome::Failed;
}

ImportExportCommands::Outcome ImportExportCommands::menuImport(QMEvents& store, Dialogs& dialogs,
                                                               const ImportHooks& hooks)
{
    const Dialogs::PanelResult chosen =
        dialogs.runOpenPanel(importPanelTitle(), QString(), importNameFilters());
    if (!chosen.accepted || chosen.path.isEmpty())
        return Outcome::Cancelled;
    return importFileAtPath(chosen.path, store, dialogs, hooks);
}

ImportExportCommands::Outcome ImportExportCommands::importFileAtPath(const QString& path,
                                                                     QMEvents& store,
                                                                     Dialogs& dialogs,
                                                                     const ImportHooks& hooks)
{
    // Returns only when reading is over; the progress callback runs inside this call.
    const QMImporter importer = QMImporter::fromFile(path, hooks.locale, hooks.progress);
    // Must stay above the early returns, or a cancelled or failed read would leave the progress
    // dialog open.
    if (hooks.readingEnded)
        hooks.readingEnded();
    // A cancelled import has no birthdays, so without this check it would go on to the success
    // alert with a count of 0.
    if (importer.cancelled()) {
        qCInfo(lcApp).noquote() << "ImportExportCommands::importFileAtPath: cancelled" << path;
        return Outcome::Cancelled;
    }
    if (!importer.error().isNull()) {
        dialogs.runAlert(readFailedAlert(importer.error()));
        return Outcome::Failed;
    }
    // Refers into the importer, which lives to the end of the function.
    const QMEventList& imported = importer.importedBirthdays();
    // Adding nothing would still mark the list changed, and a list with a file is then
    // rewritten at quit although nobody changed it.
    if (!imported.isEmpty()) {
        // The store gets the birthdays before the hook runs, since the hook selects them in the
        // window of all birthdays.
        store.addBirthdays(imported);
        if (hooks.showImported)
            hooks.showImported(imported);
    }
    // Reached with nothing imported as well: three lines without a date give the counts 0 and 3,
    // and the outcome is still Done.
    dialogs.runAlert(importResultAlert(imported.size(), importer.uninterpretedLineCount()));
    return Outcome::Done;
}
