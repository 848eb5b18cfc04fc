/*
 * Turns inotify events on a set of folders into one delayed changed() signal. setFolders() sets
 * the watches; readEvents() runs when the inotify descriptor has data and passes what it finds to
 * note(), which gathers paths and restarts a single-shot timer, whose timeout calls report().
 * Without inotify a QFileSystemWatcher feeds note() with folder names instead. A folder that is
 * deleted or moved away loses its watch, and setFolders() must be called again to watch its path
 * anew. All of this needs a running event loop in the object's thread.
 */
#include "addressbook/folderwatcher.h"

#include "platform/logging.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace {
// A steady stream of events must not postpone the report forever.
constexpr int LongestPostponement = 2000;
constexpr uint32_t EventMask = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE |
                               IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

bool& watchingEnabled()
{
    static bool enabled = true;
    return enabled;
}
} // namespace

void FolderWatcher::setWatchingEnabled(bool enabled)
{
    watchingEnabled() = enabled;
}

FolderWatcher::FolderWatcher(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(300);
    connect(&m_timer, &QTimer::timeout, this, &FolderWatcher::report);
    m_enabled = watchingEnabled();
    if (!m_enabled)
        return;
    // Non-blocking, so that readEvents() can read until the queue is empty without hanging.
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0) {
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &FolderWatcher::readEvents);
    } else {
        qCWarning(lcPlatform).noquote()
            << "FolderWatcher: inotify is not available; watching folders coarsely";
        m_fallback = new QFileSystemWatcher(this);
        connect(m_fallback, &QFileSystemWatcher::directoryChanged, this,
                [this](const QString& folder) { note(folder, true); });
    }
}

FolderWatcher::~FolderWatcher()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void FolderWatcher::setFolders(const QStringList& folders)
{
    // Compared with what is watched, not with the last list: a folder that was removed and
    // made again lost its watch though the list stays the same.
    m_folders = folders;
    if (!m_enabled)
        return;
    // Removing and adding everything also renews the watch of a folder that was made again at the
    // same path. QFileSystemWatcher warns about empty lists, hence the two checks.
    if (m_fallback) {
        if (!m_fallback->directories().isEmpty())
            m_fallback->removePaths(m_fallback->directories());
        if (!folders.isEmpty())
            m_fallback->addPaths(folders);
        return;
    }
    // Removing a watch queues an IN_IGNORED event for it; by the time that is read the descriptor
    // is no longer in m_watches, and readEvents() passes over it.
    for (auto it = m_watches.begin(); it != m_watches.end();) {
        if (folders.contains(it.value())) {
            ++it;
            continue;
        }
        ::inotify_rm_watch(m_fd, it.key());
        it = m_watches.erase(it);
    }
    const QList<QString> watched = m_watches.values();
    for (const QString& folder : folders) {
        if (watched.contains(folder))
            continue;
        // IN_ONLYDIR refuses a path that is not a folder. A folder that fails here is not entered
        // in m_watches, so the next setFolders() tries it again.
        const int wd = ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                                           EventMask | IN_ONLYDIR);
        if (wd < 0) {
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("FolderWatcher: could not watch '%1'").arg(folder);
            continue;
        }
        // A folder reached by two paths (a link) gets one descriptor; keep the first name.
        if (!m_watches.contains(wd))
            m_watches.insert(wd, folder);
    }
}

void FolderWatcher::readEvents()
{
    // Aligned because events are read in place through a cast. The buffer must hold at least one
    // event with the longest file name, or the read fails.
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t off = 0; off < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + off);
            off += ssize_t(sizeof(inotify_event) + event->len);
            // An overflow event has the descriptor -1 and would be dropped by the lookup below, so
            // it is handled first. Nobody knows which paths were lost: the path is empty and a
            // full rescan is asked for.
            if (event->mask & IN_Q_OVERFLOW) {
                note(QString(), true);
                continue;
            }
            const auto it = m_watches.constFind(event->wd);
            if (it == m_watches.constEnd())
                continue;
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                // The watch is gone with the folder (or follows it elsewhere): forget it, so
                // that the next setFolders() watches whatever is at that path then.
                const QString folder = *it;
                // A moved folder keeps its watch at its new place, so it is removed by hand; the
                // kernel drops that of a deleted folder itself.
                if (event->mask & IN_MOVE_SELF)
                    ::inotify_rm_watch(m_fd, event->wd);
                m_watches.remove(event->wd);
                note(folder, true);
                continue;
            }
            // A length above 0 means that the event names an entry of the folder; without a name
            // it is about the folder itself.
            if (event->len > 0)
                note(*it + u'/' + QFile::decodeName(event->name), false,
                     event->mask & (IN_CREATE | IN_MOVED_TO));
            else if (event->mask & IN_ATTRIB) // the folder's own mode: it may take writes now
                note(*it, false);
        }
    }
}

void FolderWatcher::note(const QString& path, bool rescanAll, bool replaced)
{
    // The first note of a batch starts the clock that limits how long the report can be put off.
    if (m_pending.isEmpty() && !m_rescanAll)
        m_pendingSince.start();
    if (!path.isEmpty())
        m_pending.insert(path);
    if (replaced)
        m_replaced.insert(path);
    m_rescanAll = m_rescanAll || rescanAll || m_fallback;
    // Each note restarts the quiet period until the batch is 2000 ms old; from then on a running
    // timer is left to expire. With 300 ms and an event every 100 ms, the last restart is at about
    // 1900 ms and the report comes at about 2200 ms.
    if (m_pendingSince.elapsed() < LongestPostponement || !m_timer.isActive())
        m_timer.start();
}

void FolderWatcher::report()
{
    // The batch is emptied before the signal goes out, so that whatever a receiver sets off is
    // noted in a new batch and not lost.
    const QSet<QString> paths = std::exchange(m_pending, {});
    const QSet<QString> replaced = std::exchange(m_replaced, {});
    const bool rescanAll = std::exchange(m_rescanAll, false);
    Q_EMIT changed(paths, rescanAll, replaced);
}
