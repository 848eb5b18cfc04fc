#include "app/daywatch.h"

#include "model/qmevent.h"
#include "platform/notificationcenter.h"

#include <ctime>

namespace {
// Exactly equal in all four values: a rectangle that only moved by rounding is a change too.
bool sameRect(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

// The same day is the same calendar and date; the zone the calendar carries is left out, so
// that moving to another zone within the same day is no new day.
bool sameDay(const DateComponents& a, const DateComponents& b)
{
    const QString calendarA = a.calendar ? a.calendar->identifier : QString();
    const QString calendarB = b.calendar ? b.calendar->identifier : QString();
    return calendarA == calendarB && a.year == b.year && a.month == b.month && a.day == b.day;
}
} // namespace

DayWatch::DayWatch(NotificationCenter& notifications, std::function<QRectF()> screenRect,
                   QObject* sender, QObject* parent)
    : QObject(parent), m_notifications(notifications), m_screenRect(std::move(screenRect)),
      m_sender(sender)
{
    m_timer.setInterval(IntervalMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &DayWatch::checkIfDayOrScreenChanged);
}

void DayWatch::resetSystemTimeZone()
{
    // The C library keeps the zone it read last; tzset() reads TZ and /etc/localtime again,
    // which is where Qt's local time comes from.
    ::tzset();
}

void DayWatch::start()
{
    m_recentDateComponents = QMEvent::currentDateComponents();
    m_recentScreenRect = m_screenRect ? m_screenRect() : QRectF();
    m_timer.start();
}

void DayWatch::stop()
{
    m_timer.stop();
}

void DayWatch::checkIfDayOrScreenChanged()
{
    NotificationCenter& center = m_notifications;
    const QRectF screen = m_screenRect ? m_screenRect() : QRectF();
    if (!sameRect(screen, m_recentScreenRect)) {
        m_recentScreenRect = m_screenRect ? m_screenRect() : QRectF();
        center.post(Notifications::ScreenRectChanged, m_sender);
    }
    if (m_resetTimeZone)
        m_resetTimeZone();
    const DateComponents today = QMEvent::currentDateComponents();
    if (!sameDay(today, m_recentDateComponents)) {
        m_recentDateComponents = today;
        center.post(Notifications::DayChanged, m_sender);
    }
}
