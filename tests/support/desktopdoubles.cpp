/*
 * Serves the screen rectangles a test sets and records attention calls twice: as counts or
 * contents by kind, and in the shared log m_calls, which keeps the order between kinds.
 */
#include "desktopdoubles.h"

FakeScreenInfo::FakeScreenInfo(const QRect& screen, QObject* parent)
    : ScreenInfo(parent), m_available{screen}, m_primary(screen)
{
}

void FakeScreenInfo::setScreens(const QList<QRect>& available, const QRect& primary)
{
    m_available = available;
    m_primary = primary;
    // Emitted after both members are set, so a slot that reads back sees the new layout whole.
    Q_EMIT changed();
}

QList<QRect> FakeScreenInfo::geometries() const
{
    // Only the first screen can differ between usable and whole; with no screens the list stays
    // empty.
    QList<QRect> whole = m_available;
    if (!whole.isEmpty())
        whole.front() = m_primary;
    return whole;
}

QRect FakeScreenInfo::primaryAvailableGeometry() const
{
    return m_available.isEmpty() ? QRect() : m_available.front();
}

void RecordingAttention::requestUserAttention(QWindow*)
{
    ++requests;
    m_calls.append(QStringLiteral("request"));
}

void RecordingAttention::cancelUserAttentionRequest(QWindow*)
{
    ++cancels;
    m_calls.append(QStringLiteral("cancel"));
}

void RecordingAttention::showNotification(const QString& summary, const QString& body,
                                          const QString& actionLabel, Urgency urgency)
{
    notifications.append({summary, body, actionLabel, urgency});
    m_calls.append(QStringLiteral("notify"));
}

void RecordingAttention::clear()
{
    // Counts, contents and log are reset together so that they keep agreeing.
    requests = cancels = sounds = 0;
    notifications.clear();
    m_calls.clear();
}

FakeTray::FakeTray(bool available, QObject* parent) : Tray(parent), m_available(available) {}
