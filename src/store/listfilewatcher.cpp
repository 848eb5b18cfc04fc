/*
 * Turns a burst of file and folder notices about one path into a single settled() signal. Each
 * notice restarts a one-shot timer; when it runs out, the file's own watch is renewed if needed
 * and the signal goes out.
 */
#include "store/listfilewatcher.h"

#include <QFileInfo>

ListFileWatcher::ListFileWatcher(QObject* parent) : QObject(parent)
{
    m_quiet.setSingleShot(true);
    connect(&m_quiet, &QTimer::timeout, this, [this] {
        watchPath();
        Q_EMIT settled();
    });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { noteActivity(); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { noteActivity(); });
}

void ListFileWatcher::setPath(const QString& path)
{
    if (path == m_path)
        return;
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    // A pending report concerns the old path and must not go out for the new one.
    m_quiet.stop();
    m_path = path;
    if (m_path.isEmpty())
        return;
    m_watcher.addPath(QFileInfo(m_path).absolutePath());
    watchPath();
}

// A file replaced by a rename is another file: the watch on the old one is gone with it.
void ListFileWatcher::watchPath()
{
    if (!m_path.isEmpty() && !m_watcher.files().contains(m_path) && QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
}

void ListFileWatcher::noteActivity()
{
    watchPath();
    m_quiet.start(m_quietPeriod);
}

void ListFileWatcher::checkAgainLater()
{
    // By default this waits 2000 ms. A running timer will report anyway, and restarting it would
    // only delay that.
    if (!m_path.isEmpty() && !m_quiet.isActive())
        m_quiet.start(m_quietPeriod * 2);
}
