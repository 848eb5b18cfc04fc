/*
 * Reads only the environment passed in and treats an empty variable like an unset one; either
 * WAYLAND_DISPLAY or a session type of "wayland", in any case, marks a Wayland session.
 */
#include "announcewindow/platformoverride.h"

QString platformOverrideForSession(const QProcessEnvironment& env)
{
    if (!env.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        return {};
    const bool wayland = !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
                         env.value(QStringLiteral("XDG_SESSION_TYPE"))
                                 .compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
    if (!wayland || env.value(QStringLiteral("DISPLAY")).isEmpty())
        return {};
    return QStringLiteral("xcb");
}
