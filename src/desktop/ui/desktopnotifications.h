#pragma once

// One desktop notification of ours on the session bus (org.freedesktop.Notifications): a new
// one replaces the one shown before instead of stacking. Calls never block the caller. Texts
// are escaped when the server reads markup. It carries the urgency hint, the icon by name and,
// where given, the picture itself (the image-data hint). Without a notification service
// everything else goes on; the failure is logged once.

#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QString>
#include <optional>

class QDBusPendingCallWatcher;

class DesktopNotifications : public QObject
{
    Q_OBJECT

public:
    explicit DesktopNotifications(QObject* parent = nullptr);
    explicit DesktopNotifications(const QDBusConnection& bus, QObject* parent = nullptr);

    struct Message
    {
        QString summary;
        QString body;
        QString actionLabel;
        int urgency = 1; // 0 low, 1 normal, 2 critical
        QImage image;    // sent as image-data when not null
    };
    void show(const Message& message);
    void show(const QString& summary, const QString& body, const QString& actionLabel)
    {
        show({summary, body, actionLabel, 1, QImage()});
    }
    void close();

    // The server's identifier of the notification shown now; 0 when there is none.
    uint currentId() const { return m_id; }
    bool isBusy() const { return m_inFlight; }

    static inline const QString Service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString Path = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString ActionKey = QStringLiteral("default");
    static inline const QString IconName = QStringLiteral("quillmere");

Q_SIGNALS:
    // The user chose the notification's action.
    void activated();

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    void askCapabilities();
    void send();
    void logFailureOnce(const QString& operation, const QString& error);

    QDBusConnection m_bus;
    uint m_id = 0;
    bool m_inFlight = false;
    std::optional<bool> m_markup; // known once the server has answered
    std::optional<Message> m_pending;
    bool m_closeAfterReply = false;
    bool m_failureLogged = false;
};
