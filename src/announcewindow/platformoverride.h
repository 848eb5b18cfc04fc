#pragma once

// Which Qt platform the desktop application must ask for before its application object exists.
// The announcement places itself in a corner of a screen, which only X11 lets a window do; on
// a Wayland session it runs through XWayland when that is there. The user's own choice of
// platform always wins.

#include <QProcessEnvironment>
#include <QString>

// "xcb" for a Wayland session with an X display (XWayland) and no QT_QPA_PLATFORM set; an empty
// text when nothing is to be changed.
QString platformOverrideForSession(const QProcessEnvironment& environment);
