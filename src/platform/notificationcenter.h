#pragma once

// The hub through which the parts of the application tell each other about changes; the
// composition root makes one and hands it to every part.
// Delivery is synchronous on the posting thread: every observer has run when post() returns.
// Each known name has a signal of its own; observers connect to the one they care about.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <memory>

namespace Notifications {
inline const QString BirthdayChanged = QStringLiteral("BirthdayChangedNotification");
inline const QString BirthdayFileChanged = QStringLiteral("BirthdayFileChanged");
inline const QString DayChanged = QStringLiteral("DayChanged");
inline const QString ScreenRectChanged = QStringLiteral("ScreenRectChanged");
inline const QString ApplicationReopen = QStringLiteral("ApplicationReopen");
inline const QString PrefsChanged = QStringLiteral("PrefsChangedNotification");
inline const QString WindowAlpha = QStringLiteral("WindowAlphaNotification");
inline const QString ResponderDidBecomeFirstResponder =
    QStringLiteral("ResponderDidBecomeFirstResponder");

// User-info key of BirthdayChanged when the change is a freshly loaded list file.
inline const QString IsDueToLoadingFileKey =
    QStringLiteral("QMBirthdayChangedNotificationIsDueToLoadingFile");
} // namespace Notifications

struct Notification
{
    QString name;
    QPointer<QObject> sender;
    QVariantMap userInfo;
};

class NotificationCenter : public QObject
{
    Q_OBJECT

public:
    void post(const QString& name, QObject* sender, const QVariantMap& userInfo = {});

Q_SIGNALS:
    // Every notification, whatever its name.
    void posted(const Notification& notification);

    void birthdayChangedNotification(const Notification& notification);
    void birthdayFileChanged(const Notification& notification);
    void dayChanged(const Notification& notification);
    void screenRectChanged(const Notification& notification);
    void applicationReopen(const Notification& notification);
    void prefsChangedNotification(const Notification& notification);
    void windowAlphaNotification(const Notification& notification);
    void responderDidBecomeFirstResponder(const Notification& notification);
};
