/*
 * Converts the stored colours and fonts to Qt's GUI types, and colours back again, with 16 bits a
 * channel both ways so that nothing is rounded to 8 bits.
 */
#include "settings/guivalues.h"

#include <QFontDatabase>

QColor toQColor(const RgbaColor& c)
{
    return QColor(QRgba64::fromRgba64(c.red, c.green, c.blue, c.alpha));
}

RgbaColor fromQColor(const QColor& color)
{
    const QRgba64 rgba = color.rgba64();
    return {rgba.red(), rgba.green(), rgba.blue(), rgba.alpha()};
}

QFont toQFont(const FontDescription& d)
{
    QFont f =
        d.isSystemFont() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont(d.family);
    // Skipped when empty, so that the desktop font keeps whatever style name it came with.
    if (!d.style.isEmpty())
        f.setStyleName(d.style);
    f.setPointSizeF(d.pointSize);
    f.setWeight(QFont::Weight(d.weight));
    f.setItalic(d.italic);
    return f;
}
