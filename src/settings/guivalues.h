#pragma once

// The settings' colours and fonts as the GUI library's types, for the windows; the values
// themselves (settings/rgbacolor.h, settings/fontdescription.h) need no display.

#include "settings/fontdescription.h"
#include "settings/rgbacolor.h"

#include <QColor>
#include <QFont>

QColor toQColor(const RgbaColor& color);
RgbaColor fromQColor(const QColor& color);
// The font a description stands for; needs a GUI application (the desktop's fonts).
QFont toQFont(const FontDescription& description);
