#pragma once

// Keeps the file that the setting "CalendarFeedPath" names holding the calendar feed of the
// store's events, for a calendar program subscribed to it: written a moment after every change
// of the events or of a setting the feed depends on, and on every new day, always by atomic
// replacement, and only when its text would differ. An empty setting writes nothing.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class NotificationCenter;
class QMEvents;
class SettingsStore;
class TextBlockManager;

class CalendarFeedKeeper : public QObject
{
    Q_OBJECT

public:
    CalendarFeedKeeper(QMEvents& store, SettingsStore& settings, NotificationCenter& center,
                       const TextBlockManager& blocks, QObject* parent = nullptr);
    // A change still waiting is written first.
    ~CalendarFeedKeeper() override;

    // How long changes are gathered before the file is written.
    void setDelay(int milliseconds) { m_timer.setInterval(milliseconds); }
    // Writes the feed now if it differs from what is there; false (logged) when it could not.
    bool writeNow();
    // Why the last write failed; empty after a good one.
    QString problem() const { return m_problem; }

private:
    void schedule();

    QMEvents& m_store;
    SettingsStore& m_settings;
    const TextBlockManager& m_blocks;
    QTimer m_timer;
    QString m_writtenPath;
    QByteArray m_written;
    QString m_problem;
};
