#pragma once

// Which Qt platform the desktop application must ask for before its application object exists.
// The announcement places itself in a corner of a screen, which only X11 lets a window do; on
// a Wayland session it runs through XWayland when that is there. The user's own choice of
// platform always wins. Likewise for the session bus: without one, nothing may start one.

#include <QProcessEnvironment>
#include <QString>

// "xcb" for a Wayland session with an X display (XWayland) and no QT_QPA_PLATFORM set; an empty
// text when nothing is to be changed.
QString platformOverrideForSession(const QProcessEnvironment& environment);

// "disabled:" for DBUS_SESSION_BUS_ADDRESS when the session has no bus (the variable empty or
// unset and no socket at $XDG_RUNTIME_DIR/bus): D-Bus would otherwise autolaunch a bus daemon
// for the X display that outlives the program and writes ~/.dbus. An empty text when a bus is
// there to use.
QString sessionBusOverride(const QProcessEnvironment& environment);
