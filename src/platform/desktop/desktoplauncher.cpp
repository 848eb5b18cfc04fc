/*
 * Keeps one replaceable launcher for the process and carries out its requests through QProcess,
 * the session bus and QDesktopServices. shared() creates the system launcher on first use unless
 * installShared() has put another in the slot before.
 */
#include "platform/desktop/desktoplauncher.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>

namespace {
std::unique_ptr<DesktopLauncher>& sharedSlot()
{
    static std::unique_ptr<DesktopLauncher> launcher;
    return launcher;
}
} // namespace

DesktopLauncher::~DesktopLauncher() = default;

DesktopLauncher& DesktopLauncher::shared()
{
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<SystemDesktopLauncher>();
    return *slot;
}

// The result is null if nothing was in the slot yet. Installing null empties it, and the next
// shared() makes a new system launcher. References from shared() last only as long as the launcher
// returned here.
std::unique_ptr<DesktopLauncher>
DesktopLauncher::installShared(std::unique_ptr<DesktopLauncher> launcher)
{
    auto previous = std::move(sharedSlot());
    sharedSlot() = std::move(launcher);
    return previous;
}

bool SystemDesktopLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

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
    for (const QUrl& url : files)
        uris.append(url.toString(QUrl::FullyEncoded));
    call << uris << QString();
    // Blocks the caller for up to 3000 ms. An error reply or a timeout gives false.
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
