/*
 * Wraps one QSystemTrayIcon, owned as a child object: the setters pass straight on to it, and its
 * activation signal is narrowed to activated().
 */
#include "desktop/ui/tray.h"

#include <QSystemTrayIcon>

Tray::~Tray() = default;

SystemTray::SystemTray(QObject* parent) : Tray(parent), m_icon(new QSystemTrayIcon(this))
{
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // A context click, which belongs to the menu, and a middle click are left out.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    Q_EMIT activated();
            });
}

SystemTray::~SystemTray() = default;

bool SystemTray::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTray::setIcon(const QIcon& icon)
{
    m_icon->setIcon(icon);
}

void SystemTray::setToolTip(const QString& text)
{
    m_icon->setToolTip(text);
}

void SystemTray::setContextMenu(QMenu* menu)
{
    m_icon->setContextMenu(menu);
}

void SystemTray::setVisible(bool visible)
{
    m_icon->setVisible(visible);
}
