/*
 * Converts in both directions between stored font descriptions and QFont, and builds the field
 * text by resolving a description to a font first, so that it names the family in use.
 */
#include "preferences/fontfields.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace FontFields {

QFont fontFromDescription(const FontDescription& d)
{
    QFont f =
        d.isSystemFont() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont(d.family);
    if (!d.style.isEmpty())
        f.setStyleName(d.style);
    // A size of zero or less becomes 12 points, since setPointSizeF() needs a positive value.
    f.setPointSizeF(d.pointSize > 0 ? d.pointSize : 12.0);
    f.setWeight(QFont::Weight(d.weight));
    f.setItalic(d.italic);
    return f;
}

FontDescription descriptionFromFont(const QFont& font)
{
    FontDescription d;
    d.family = font.family();
    d.style = font.styleName();
    // Qt reports -1 for a font sized in pixels, which is stored as 12.
    d.pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
    d.weight = font.weight();
    d.italic = font.italic();
    return d;
}

QString displayName(const QFont& font)
{
    const QString family = QFontInfo(font).family();
    QString face = font.styleName();
    // Without an explicit style name, the face is derived from weight and slant.
    if (face.isEmpty())
        face = QFontDatabase::styleString(font);
    if (face.isEmpty() || face == QLatin1String("Normal") || face == QLatin1String("Regular"))
        return family;
    return family + u' ' + face;
}

QString fieldText(const FontDescription& description)
{
    const QFont font = fontFromDescription(description);
    return QStringLiteral("%1 - %2").arg(displayName(font)).arg(description.pointSize, 0, 'f', 1);
}

} // namespace FontFields
