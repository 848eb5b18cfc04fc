/*
 * Turns a posted name into Qt signals: a table lookup picks the signal of that name, and posted()
 * follows for every notification.
 */
#include "platform/notificationcenter.h"

#include <QHash>

void NotificationCenter::post(const QString& name, QObject* sender, const QVariantMap& userInfo)
{
    using Signal = void (NotificationCenter::*)(const Notification&);
    // Built once, on the first post; a new name needs a row here or its own signal is not emitted.
    static const QHash<QString, Signal> signalOf = {
        {Notifications::BirthdayChanged, &NotificationCenter::birthdayChangedNotification},
        {Notifications::BirthdayFileChanged, &NotificationCenter::birthdayFileChanged},
        {Notifications::DayChanged, &NotificationCenter::dayChanged},
        {Notifications::ScreenRectChanged, &NotificationCenter::screenRectChanged},
        {Notifications::ApplicationReopen, &NotificationCenter::applicationReopen},
        {Notifications::PrefsChanged, &NotificationCenter::prefsChangedNotification},
        {Notifications::WindowAlpha, &NotificationCenter::windowAlphaNotification},
        {Notifications::ResponderDidBecomeFirstResponder,
         &NotificationCenter::responderDidBecomeFirstResponder},
    };
    const Notification n{name, sender, userInfo};
    // A name missing from the table is no error: it reaches only the observers of posted().
    if (const auto it = signalOf.constFind(name); it != signalOf.constEnd())
        Q_EMIT(this->*(*it))(n);
    Q_EMIT posted(n);
}
