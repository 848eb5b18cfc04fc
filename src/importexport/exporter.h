#pragma once

// One form the events can be written out in: the text export, the calendar feed. Each gets an
// item of its own in the File menu (File ▸ Export…, File ▸ Export Calendar…), which asks for a
// file and writes the store's events there (ImportExportCommands::menuExport); the headless
// front writes one to standard output (ExportCommand). A new output is one class here and one
// line where the composition root lists its exporters (Application::exporters()).

#include "model/qmevent.h"
#include "platform/dialogs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class Exporter
{
public:
    virtual ~Exporter();

    // What tells it apart from the others ("text", "calendar"), never shown.
    virtual QString name() const = 0;
    // The File menu's item ("Export…"), the save panel's title and what the panel proposes.
    virtual QString menuText() const = 0;
    virtual QString panelTitle() const = 0;
    virtual QString suggestedName() const = 0;
    virtual QStringList nameFilters() const = 0;
    // Where the panel opens; empty leaves it to the panel.
    virtual QString panelDirectory() const { return {}; }

    // Before the panel: asks what the export is to hold, for a form that offers a choice;
    // false when the user cancelled. The rest asks nothing.
    virtual bool chooseOptions(Dialogs& dialogs)
    {
        Q_UNUSED(dialogs);
        return true;
    }
    // What the user is told when the file could not be written.
    virtual Dialogs::Alert failureAlert(const QString& path, const QString& reason) const;

    // The events (the store's, in its order) in this form; `today` is the reference day, for
    // forms that count from it.
    virtual QByteArray bytes(const QMEventList& events, const DateComponents& today) const = 0;

    // Writes bytes() to the path through a temporary file that replaces it only when every
    // byte is on the disk: on failure the file at the path is as it was and `reason` says
    // what the system reported.
    bool writeFile(const QString& path, const QMEventList& events, const DateComponents& today,
                   QString* reason = nullptr) const;
};
