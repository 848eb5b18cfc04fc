#pragma once

// Watches folders for files that are created, written, renamed or removed in them, and reports
// them in one batch once the folders have been quiet for a while (bursts of a sync or an
// atomic replace come as one report). Folders are watched rather than files, since a replace
// by rename gives the file a new identity. Uses inotify; without it, a folder-level watcher
// that reports folders to rescan.

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

class QFileSystemWatcher;
class QSocketNotifier;

class FolderWatcher : public QObject
{
    Q_OBJECT

public:
    explicit FolderWatcher(QObject* parent = nullptr);
    ~FolderWatcher() override;

    // Off for a program that reads once and ends (the headless print): watchers made after
    // that watch nothing and never report. Closing an inotify instance that held a watch
    // costs the kernel a grace period of several milliseconds, at such a program's exit.
    static void setWatchingEnabled(bool enabled);

    void setFolders(const QStringList& folders);
    QStringList folders() const { return m_folders; }
    void setQuietPeriod(int milliseconds) { m_timer.setInterval(milliseconds); }

Q_SIGNALS:
    // The paths named since the last report; rescanAll when the watcher lost track of what
    // happened (an overflow, a watched folder removed, or no inotify). replaced: those among
    // them that a file was created at or renamed to, whatever its stamp may say now.
    void changed(const QSet<QString>& paths, bool rescanAll, const QSet<QString>& replaced);

private:
    void readEvents();
    void note(const QString& path, bool rescanAll, bool replaced = false);
    void report();

    QStringList m_folders;
    bool m_enabled = true;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QFileSystemWatcher* m_fallback = nullptr;
    QHash<int, QString> m_watches;
    QTimer m_timer;
    QElapsedTimer m_pendingSince;
    QSet<QString> m_pending;
    QSet<QString> m_replaced;
    bool m_rescanAll = false;
};
