#pragma once

// The application's own loop: every five seconds it notices a changed announcement screen and
// a new calendar day, and posts "ScreenRectChanged" and then "DayChanged", each at most once a
// tick. Before the day is read the cached system time zone is dropped, so that a change of
// the computer's zone is seen at once. Screen and zone are seams, so tests drive it tick by tick.

#include "platform/datecomponents.h"

#include <QObject>
#include <QRectF>
#include <QTimer>
#include <functional>

class NotificationCenter;

class DayWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int IntervalMilliseconds = 5000;

    // Posts to `notifications`; sender: the object the notifications carry as their sender.
    DayWatch(NotificationCenter& notifications, std::function<QRectF()> screenRect, QObject* sender,
             QObject* parent = nullptr);

    // Makes the platform forget its cached time zone; the real one resets the C library's.
    void setTimeZoneReset(std::function<void()> reset) { m_resetTimeZone = std::move(reset); }
    static void resetSystemTimeZone();

    // Remembers today and the screen as they are now, then ticks every five seconds.
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); }

    // One tick.
    void checkIfDayOrScreenChanged();

    DateComponents recentDateComponents() const { return m_recentDateComponents; }
    QRectF recentScreenRect() const { return m_recentScreenRect; }

private:
    NotificationCenter& m_notifications;
    std::function<QRectF()> m_screenRect;
    std::function<void()> m_resetTimeZone = &DayWatch::resetSystemTimeZone;
    QObject* m_sender;
    QTimer m_timer;
    DateComponents m_recentDateComponents;
    QRectF m_recentScreenRect;
};
