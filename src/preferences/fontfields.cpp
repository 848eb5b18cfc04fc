/*
 * Builds fonts from stored descriptions and reads them back, in functions that keep no state.
 * fontFromDescription() is the common first step of panelFont() and fieldText(). panelFont() then
 * replaces an alias by the family it resolves to and, if that family does not list the resolved
 * style, lets closestStyle() choose one.
 */
#include "preferences/fontfields.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <cstdlib>
#include <tuple>

namespace FontFields {

QFont fontFromDescription(const FontDescription& d)
{
    QFont f =
        d.isSystemFont() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont(d.family);
    if (!d.style.isEmpty())
        f.setStyleName(d.style);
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
    // pointSizeF() is -1 for a font sized in pixels; such a font is stored with 12 points.
    d.pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
    d.weight = font.weight();
    d.italic = font.italic();
    return d;
}

QString closestStyle(const QList<StyleCandidate>& styles, int weight, bool italic)
{
    const StyleCandidate* best = nullptr;
    // For an upright weight of 700, "Bold" gives (false, 0, 4) and "Condensed Bold" (false, 0,
    // 14), so "Bold" wins.
    auto distance = [&](const StyleCandidate& s) {
        // Slant first, then weight; of equals, the plainest name ("Bold" before "Condensed Bold").
        return std::tuple(s.italic != italic, std::abs(s.weight - weight), s.name.size());
    };
    for (const StyleCandidate& style : styles) {
        // The strict comparison keeps the earlier of two equal candidates.
        if (!best || distance(style) < distance(*best))
            best = &style;
    }
    return best ? best->name : QString();
}

QFont panelFont(const FontDescription& description)
{
    const QFont wanted = fontFromDescription(description);
    const QFontInfo resolved(wanted);
    const QString family = resolved.family();
    const QStringList names = QFontDatabase::styles(family);
    QString style = resolved.styleName();
    if (!names.contains(style)) {
        QList<StyleCandidate> candidates;
        // "Oblique" in a style's name counts as italic too, so that such a face can answer a wish
        // for italic.
        for (const QString& name : names)
            candidates.append({name, QFontDatabase::weight(family, name),
                               QFontDatabase::italic(family, name) ||
                                   name.contains(QLatin1String("Oblique"))});
        style = closestStyle(candidates, wanted.weight(), wanted.italic());
    }
    QFont font(family);
    if (!style.isEmpty())
        font.setStyleName(style);
    font.setPointSizeF(wanted.pointSizeF());
    // The weight stays as asked even if the style differs: 600 in a family with 400 and 700 picks
    // the 700 style but keeps 600.
    font.setWeight(wanted.weight());
    font.setItalic(wanted.italic());
    return font;
}

QString displayName(const QFont& font)
{
    const QString family = QFontInfo(font).family();
    QString face = font.styleName();
    // A font without a style name is described from its weight and slant instead.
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
