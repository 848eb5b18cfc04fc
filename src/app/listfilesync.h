#pragma once

// Keeps the store and the current list file in step when the file is changed elsewhere (a
// synced folder shared with another machine). A change seen on disk reloads the file when
// nothing here is unsaved; with unsaved changes, and for a save that finds the file changed
// since it was read, the user chooses: keep both (ours is saved beside the file as a conflict
// copy, then the changed file is opened) or use the file on disk. The other machine's version
// is never overwritten. A file that is missing or cannot be read whole yet is waited for.

#include "store/listfilewatcher.h"

#include <QCoreApplication>
#include <QObject>

class Dialogs;
class QMEvents;

class ListFileSync : public QObject
{
    Q_OBJECT

public:
    ListFileSync(QMEvents& store, Dialogs& dialogs, QObject* parent = nullptr);
    ~ListFileSync() override;

    // The current list file; empty for none.
    void setPath(const QString& path);
    ListFileWatcher& watcher() { return m_watcher; }

    // Looks at the file now, as a report of the watcher would.
    void check();

private:
    // The store's conflict handler: true once both versions are safe and the disk's is open.
    bool resolveConflict(const QString& path);
    bool reload(const QString& path);

    QMEvents& m_store;
    Dialogs& m_dialogs;
    ListFileWatcher m_watcher;
    bool m_asking = false;
};
