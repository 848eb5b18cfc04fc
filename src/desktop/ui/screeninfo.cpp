/*
 * Reads the screens from QGuiApplication at each call and keeps no copy, so the answers follow the
 * present arrangement. The constructor joins the signals of each screen and of the application
 * into changed(), after which a listener asks again. The application object has to exist before a
 * SystemScreenInfo is made.
 */
#include "desktop/ui/screeninfo.h"

#include "desktop/ui/x11window.h"

#include <QGuiApplication>
#include <QScreen>

ScreenInfo::~ScreenInfo() = default;

SystemScreenInfo::SystemScreenInfo(QObject* parent) : ScreenInfo(parent)
{
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    auto* app = qGuiApp;
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        // Without this, later geometry changes of a screen plugged in after the start would go
        // unnoticed.
        watch(screen);
        Q_EMIT changed();
    });
    connect(app, &QGuiApplication::screenRemoved, this, &ScreenInfo::changed);
    connect(app, &QGuiApplication::primaryScreenChanged, this, &ScreenInfo::changed);
}

// Qt drops these connections when the screen is destroyed, so a removal needs no counterpart.
void SystemScreenInfo::watch(QScreen* screen)
{
    connect(screen, &QScreen::availableGeometryChanged, this, &ScreenInfo::changed);
    connect(screen, &QScreen::geometryChanged, this, &ScreenInfo::changed);
}

QList<QRect> SystemScreenInfo::availableGeometries() const
{
    QList<QRect> rects;
    for (const QScreen* screen : QGuiApplication::screens())
        rects.append(screen->availableGeometry());
    return rects;
}

QList<QRect> SystemScreenInfo::geometries() const
{
    QList<QRect> rects;
    for (const QScreen* screen : QGuiApplication::screens())
        rects.append(screen->geometry());
    return rects;
}

QRect SystemScreenInfo::primaryAvailableGeometry() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect SystemScreenInfo::primaryGeometry() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

bool SystemScreenInfo::isCompositing() const
{
    return X11Window::isCompositing();
}
