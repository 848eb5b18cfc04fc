/*
 * Gathers bursts of change signals into single writes of a file. The signals lead to schedule(),
 * which restarts a single-shot timer; when it runs out, writeNow() builds the whole text, compares
 * it with the last one written and replaces the file if needed. The last path and text are
 * remembered only after a good write.
 */
#include "app/calendarfeedkeeper.h"

#include "calendarfeed/calendarfeed.h"
#include "platform/atomicfile.h"
#include "platform/logging.h"
#include "platform/notificationcenter.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"
#include "store/qmevents.h"

#include <QDir>
#include <QFile>

namespace {

// The keys whose values show in the feed.
bool shapesTheFeed(const QString& key)
{
    for (const QString* k : {&Keys::CalendarFeedPath, &Keys::CalendarSummary,
                             &Keys::CalendarSummaryWithAge, &Keys::AnnounceDeceased,
                             &Keys::Februarian, &Keys::UseNickname})
        if (key == *k)
            return true;
    return false;
}

QString expanded(const QString& path)
{
    // "~/b.ics" becomes the home folder plus "/b.ics", as mid(1) keeps the slash. A path such as
    // "~anna/b.ics" is left alone.
    if (path == u'~' || path.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

} // namespace

CalendarFeedKeeper::CalendarFeedKeeper(QMEvents& store, SettingsStore& settings,
                                       NotificationCenter& center, const TextBlockManager& blocks,
                                       QObject* parent)
    : QObject(parent), m_store(store), m_settings(settings), m_blocks(blocks)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(2000);
    connect(&m_timer, &QTimer::timeout, this, [this] { writeNow(); });
    connect(&center, &NotificationCenter::birthdayChangedNotification, this,
            &CalendarFeedKeeper::schedule);
    connect(&center, &NotificationCenter::dayChanged, this, &CalendarFeedKeeper::schedule);
    connect(&settings, &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (shapesTheFeed(key))
            schedule();
    });
    // Construction counts as a change. Nothing is remembered yet, so each run writes the file at
    // least once if a path is set.
    schedule();
}

CalendarFeedKeeper::~CalendarFeedKeeper()
{
    // The write reads the store, the settings and the text blocks, which are held by reference and
    // so have to outlive this object.
    if (m_timer.isActive())
        writeNow();
}

void CalendarFeedKeeper::schedule()
{
    // Starting a running timer begins its wait again: with 2000 ms, changes at 0 and 1.5 seconds
    // give one write at 3.5 seconds.
    if (!m_settings.stringForKey(Keys::CalendarFeedPath).trimmed().isEmpty())
        m_timer.start();
}

bool CalendarFeedKeeper::writeNow()
{
    // A direct call also covers a change still waiting, so the timer need not fire for it again.
    m_timer.stop();
    const QString path = expanded(m_settings.stringForKey(Keys::CalendarFeedPath).trimmed());
    // Having no file to keep is not a failure.
    if (path.isEmpty())
        return true;
    const QByteArray text =
        CalendarFeed::text(m_store.events(), QMEvent::currentDateComponents(),
                           CalendarFeedOptions::fromSettings(m_settings), m_blocks);
    // Unchanged text is not written again: a subscribed calendar reads a file that changed.
    if (path == m_writtenPath && text == m_written && QFile::exists(path))
        return true;
    QString why;
    if (!AtomicFile::writeFile(path, text, &why)) {
        // The remembered path and text stay those of the last good write, so a new text still
        // counts as different and is tried again at the next call.
        m_problem = why;
        qCWarning(lcApp).noquote() << "CalendarFeedKeeper: could not write the calendar feed"
                                   << path << "-" << why;
        return false;
    }
    m_problem.clear();
    m_writtenPath = path;
    m_written = text;
    return true;
}
