#pragma once

// How the program draws the user's attention on this desktop: the urgency hint on one of its
// windows (kept until the window is activated), a desktop notification that replaces the one
// shown before instead of stacking, with an urgency the desktop may sort and style it by, and
// the alert sound of the desktop's sound theme.
// notificationActivated() follows a click on the notification's action.

#include <QObject>
#include <QString>
#include <memory>

class QWindow;
class DesktopNotifications;
class AlertSound;

class Attention : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~Attention() override;

    // The freedesktop urgency levels.
    enum class Urgency
    {
        Low = 0,
        Normal = 1,
        Critical = 2
    };

    virtual void requestUserAttention(QWindow* window) = 0;
    // Takes back what the last request and notification asked for, as far as the desktop lets
    // it: the notification is withdrawn.
    virtual void cancelUserAttentionRequest(QWindow* window) = 0;
    // Shows a notification with one action (actionLabel) that activates it.
    virtual void showNotification(const QString& summary, const QString& body,
                                  const QString& actionLabel, Urgency urgency) = 0;
    virtual void playSound() = 0;

Q_SIGNALS:
    void notificationActivated();
};

// The real desktop: QWindow::alert, org.freedesktop.Notifications on the session bus, and
// libcanberra's "message-new-instant" with the application's beep when that cannot play.
class SystemAttention : public Attention
{
    Q_OBJECT

public:
    explicit SystemAttention(QObject* parent = nullptr);
    ~SystemAttention() override;

    void requestUserAttention(QWindow* window) override;
    void cancelUserAttentionRequest(QWindow* window) override;
    void showNotification(const QString& summary, const QString& body,
                          const QString& actionLabel, Urgency urgency) override;
    void playSound() override;

private:
    DesktopNotifications* m_notifications;
    std::unique_ptr<AlertSound> m_sound;
};
