#include "app/desktopwindows.h"

#include "platform/settingsstore.h"
#include "settings/settingskeys.h"

#include <QGuiApplication>
#include <QScreen>

DesktopWindows::DesktopWindows(QObject* parent) : AppWindows(parent) {}

DesktopWindows::~DesktopWindows() = default;

void DesktopWindows::showAllBirthdays() {}

void DesktopWindows::addBirthday() {}

void DesktopWindows::selectBirthdays(const QMEventList&) {}

bool DesktopWindows::endEditing()
{
    return true;
}

void DesktopWindows::createAnnouncement() {}

void DesktopWindows::showBirthdays() {}

QRectF DesktopWindows::announceScreenRect()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return {};
    const qint64 index = SettingsStore::standard().integerForKey(Keys::AnnounceScreen);
    QScreen* screen = index >= 0 && index < screens.size() ? screens.at(index) : screens.first();
    return QRectF(screen->availableGeometry());
}

void DesktopWindows::restoreDockIcon() {}

void DesktopWindows::showPreferences() {}

void DesktopWindows::installMainMenu(const MainActions&) {}

QAction* DesktopWindows::clearAction()
{
    return nullptr;
}
