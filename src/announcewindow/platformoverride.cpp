/*
 * Works out, from the environment passed in, which values the platform and session bus variables
 * need. An empty result means leave things alone; nothing is set here, so the caller has to apply
 * the rest.
 */
#include "announcewindow/platformoverride.h"

#include <QFile>
#include <sys/stat.h>

QString platformOverrideForSession(const QProcessEnvironment& env)
{
    if (!env.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        return {};
    const bool wayland = !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
                         env.value(QStringLiteral("XDG_SESSION_TYPE"))
                                 .compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
    // Without an X display there is no XWayland to connect to, so "xcb" could not start.
    if (!wayland || env.value(QStringLiteral("DISPLAY")).isEmpty())
        return {};
    return QStringLiteral("xcb");
}

QString sessionBusOverride(const QProcessEnvironment& env)
{
    if (!env.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty())
        return {};
    const QString runtime = env.value(QStringLiteral("XDG_RUNTIME_DIR"));
    struct stat info{};
    // Checking for a socket keeps a plain file named "bus" from passing as one.
    if (!runtime.isEmpty() &&
        ::stat(QFile::encodeName(runtime + QStringLiteral("/bus")).constData(), &info) == 0 &&
        S_ISSOCK(info.st_mode))
        return {}; // the bus of the user's login session, which D-Bus finds there itself
    return QStringLiteral("disabled:");
}
