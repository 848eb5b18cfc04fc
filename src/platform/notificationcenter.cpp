/*
 * Holds the process-wide notification hub and turns a posted name into Qt signals. post() looks
 * the name up in a fixed table, emits the matching signal if there is one, and then emits the
 * general one. The hub sits in a single slot that is filled on first use or by installDefault().
 */
#include "platform/notificationcenter.h"

#include <QHash>

namespace {
std::unique_ptr<NotificationCenter>& defaultSlot()
{
    static std::unique_ptr<NotificationCenter> center;
    return center;
}
} // namespace

NotificationCenter& NotificationCenter::defaultCenter()
{
    auto& slot = defaultSlot();
    if (!slot)
        slot = std::make_unique<NotificationCenter>();
    return *slot;
}

std::unique_ptr<NotificationCenter>
NotificationCenter::installDefault(std::unique_ptr<NotificationCenter> center)
{
    auto previous = std::move(defaultSlot());
    // Installing null empties the slot, and the next defaultCenter() call then creates a new hub.
    defaultSlot() = std::move(center);
    return previous;
}

void NotificationCenter::post(const QString& name, QObject* sender, const QVariantMap& userInfo)
{
    using Signal = void (NotificationCenter::*)(const Notification&);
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
    // One object serves both signals. A name without an entry in the table reaches only the
    // observers of posted().
    const Notification n{name, sender, userInfo};
    if (const auto it = signalOf.constFind(name); it != signalOf.constEnd())
        Q_EMIT(this->*(*it))(n);
    Q_EMIT posted(n);
}
