/*
 * Shows one notification at a time through asynchronous session bus calls, with at most one
 * GetCapabilities or Notify call on its way. A request made meanwhile overwrites the waiting
 * message, which the reply handler then sends, so of several quick requests the newest is the one
 * that follows. The identifier in each Notify reply goes into the next Notify, which makes it
 * replace what is shown, and it also filters the server's signals. A close during a call is put
 * off until the reply, when the identifier is known.
 */
#include "desktop/ui/desktopnotifications.h"

#include "platform/logging.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {
const QString Interface = QStringLiteral("org.freedesktop.Notifications");

QDBusMessage call(const QString& method)
{
    return QDBusMessage::createMethodCall(DesktopNotifications::Service, DesktopNotifications::Path,
                                          Interface, method);
}
// The image-data hint: (width, height, rowstride, has alpha, bits per sample, channels, bytes).
QVariant imageData(const QImage& source)
{
    // RGBA8888 fixes the byte order as red, green, blue, alpha on every machine, matching the 8
    // bits and 4 channels declared below. A 64 by 64 picture gives a row stride of 256 and 16384
    // bytes.
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
    QDBusArgument argument;
    argument.beginStructure();
    argument << image.width() << image.height() << int(image.bytesPerLine()) << true << 8 << 4
             << QByteArray(reinterpret_cast<const char*>(image.constBits()),
                           qsizetype(image.sizeInBytes()));
    argument.endStructure();
    return QVariant::fromValue(argument);
}

} // namespace

DesktopNotifications::DesktopNotifications(QObject* parent)
    : DesktopNotifications(QDBusConnection::sessionBus(), parent)
{
}

DesktopNotifications::DesktopNotifications(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    m_bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
}

void DesktopNotifications::show(const Message& message)
{
    if (!m_bus.isConnected()) {
        logFailureOnce(QStringLiteral("show"), QStringLiteral("no session bus"));
        return;
    }
    // The newest request wins: it overwrites a waiting message and revokes a close() that still
    // waits for a reply.
    m_pending = message;
    m_closeAfterReply = false;
    if (m_inFlight)
        return; // sent when the call on its way has been answered, replacing what it shows
    if (!m_markup)
        askCapabilities();
    else
        send();
}

void DesktopNotifications::askCapabilities()
{
    m_inFlight = true;
    auto* watcher =
        new QDBusPendingCallWatcher(m_bus.asyncCall(call(QStringLiteral("GetCapabilities"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // Cleared before send() or close() can follow, since close() would otherwise only put
        // itself off again.
        m_inFlight = false;
        const QDBusPendingReply<QStringList> reply = *w;
        if (reply.isError()) {
            logFailureOnce(QStringLiteral("show"), reply.error().message());
            m_pending.reset(); // nobody to show it; the next request asks again
            return;
        }
        m_markup = reply.value().contains(QStringLiteral("body-markup"));
        if (m_pending)
            send();
    });
}

void DesktopNotifications::send()
{
    // Needs a waiting message. It is taken out first, so that a show() during the call can leave
    // the next one.
    const Message message = *m_pending;
    m_pending.reset();
    const bool markup = m_markup.value_or(false);
    QDBusMessage notify = call(QStringLiteral("Notify"));
    // The urgency goes out as a byte, the type the hint has on the bus; a plain int would be sent
    // as another type.
    QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("quillmere")},
                      {QStringLiteral("urgency"), QVariant::fromValue(uchar(message.urgency))}};
    if (!message.image.isNull())
        hints.insert(QStringLiteral("image-data"), imageData(message.image));
    // An m_id of 0 asks for a new notification, any other value replaces that one; -1 leaves the
    // expiry to the server.
    notify << QStringLiteral("Quillmere") << m_id << IconName << message.summary
           << (markup ? message.body.toHtmlEscaped() : message.body)
           << QStringList{ActionKey, message.actionLabel} << hints << -1;
    m_inFlight = true;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(notify), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        m_inFlight = false;
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) {
            logFailureOnce(QStringLiteral("show"), reply.error().message());
            m_id = 0;
        } else {
            m_id = reply.value();
        }
        // show() and close() each undo the other's mark, so at most one of the two branches has
        // work.
        if (m_pending)
            send();
        else if (m_closeAfterReply)
            close();
    });
}

void DesktopNotifications::close()
{
    m_pending.reset();
    if (m_inFlight) {
        m_closeAfterReply = true;
        return;
    }
    m_closeAfterReply = false;
    if (m_id == 0 || !m_bus.isConnected())
        return;
    QDBusMessage message = call(QStringLiteral("CloseNotification"));
    message << m_id;
    m_bus.asyncCall(message);
    // Forgotten without waiting for the reply, so the next show() starts a new notification.
    m_id = 0;
}

void DesktopNotifications::onActionInvoked(uint id, const QString& actionKey)
{
    // The signals are matched by service, path and name, so one about another program's
    // notification can arrive too; the identifier tells ours apart.
    if (id != 0 && id == m_id && actionKey == ActionKey)
        Q_EMIT activated();
}

void DesktopNotifications::onNotificationClosed(uint id, uint)
{
    if (id == m_id)
        m_id = 0;
}

void DesktopNotifications::logFailureOnce(const QString& operation, const QString& error)
{
    if (m_failureLogged)
        return;
    m_failureLogged = true;
    qCWarning(lcPlatform).noquote() << QStringLiteral("DesktopNotifications::%1:").arg(operation)
                                    << "no notification could be shown:" << error;
}
