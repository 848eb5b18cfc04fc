/*
 * Shows files through the file manager on the session bus and opens links through Qt's desktop
 * services, reporting failure as false in both cases.
 */
#include "desktop/ui/systemdesktoplauncher.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QGuiApplication>

bool SystemDesktopLauncher::showItems(const QList<QUrl>& files)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    QStringList uris;
    // Fully encoded, so that a space in a file name travels as %20.
    for (const QUrl& url : files)
        uris.append(url.toString(QUrl::FullyEncoded));
    call << uris << QString();
    // Blocks the caller for up to 3000 ms; a timeout or an error from the bus is no ReplyMessage
    // and gives false.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool SystemDesktopLauncher::openUrl(const QUrl& url)
{
    // The desktop services live in the GUI application; a headless run has none to ask.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QDesktopServices::openUrl(url);
}
