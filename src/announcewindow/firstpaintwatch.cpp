#include "announcewindow/firstpaintwatch.h"

#include <QEvent>
#include <QWidget>

FirstPaintWatch::FirstPaintWatch(QWidget& window, QObject& owner, std::function<void()> then)
    : QObject(&owner), m_window(&window), m_then(std::move(then))
{
    m_longest.setSingleShot(true);
    m_longest.setInterval(LongestWaitMs);
    connect(&m_longest, &QTimer::timeout, this, &FirstPaintWatch::finish);
    // Queued: a window goes while its owners are torn down, and then nobody is called.
    connect(&window, &QObject::destroyed, this, &FirstPaintWatch::finish, Qt::QueuedConnection);
}

void FirstPaintWatch::watch(QWidget& window, QObject& owner, std::function<void()> then)
{
    auto* watch = new FirstPaintWatch(window, owner, std::move(then));
    if (!window.isVisible()) {
        QTimer::singleShot(0, watch, &FirstPaintWatch::finish);
        return;
    }
    window.installEventFilter(watch);
    watch->m_longest.start();
}

bool FirstPaintWatch::eventFilter(QObject* watched, QEvent* event)
{
    // Seen before the window paints: the callback waits for the next turn.
    if (watched == m_window && event->type() == QEvent::Paint && m_longest.isActive()) {
        m_longest.stop();
        QTimer::singleShot(0, this, &FirstPaintWatch::finish);
    }
    return false;
}

void FirstPaintWatch::finish()
{
    if (std::exchange(m_done, true))
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_longest.stop();
    if (m_then)
        m_then();
    deleteLater();
}
