#include "desktop/ui/attention.h"

#include "desktop/ui/alertsound.h"
#include "desktop/ui/desktopnotifications.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QWindow>

Attention::~Attention() = default;

SystemAttention::SystemAttention(QObject* parent)
    : Attention(parent), m_notifications(new DesktopNotifications(this)),
      m_sound(std::make_unique<AlertSound>())
{
    connect(m_notifications, &DesktopNotifications::activated, this,
            &Attention::notificationActivated);
}

SystemAttention::~SystemAttention() = default;

void SystemAttention::requestUserAttention(QWindow* window)
{
    // Zero: the hint stays until the window is activated.
    if (window)
        window->alert(0);
}

void SystemAttention::cancelUserAttentionRequest(QWindow*)
{
    // Qt keeps the urgency hint until the window is activated and offers no call to clear it
    // before; a window being closed is withdrawn from the desktop with its hint.
    m_notifications->close();
}

void SystemAttention::showNotification(const QString& summary, const QString& body,
                                       const QString& actionLabel, Urgency urgency)
{
    // The server finds the icon by name where the program is installed; run from elsewhere
    // (a build folder) it gets the picture itself.
    QImage image;
    if (!QIcon::hasThemeIcon(DesktopNotifications::IconName))
        image = QGuiApplication::windowIcon().pixmap(64).toImage();
    m_notifications->show({summary, body, actionLabel, int(urgency), image});
}

void SystemAttention::playSound()
{
    m_sound->play();
}
