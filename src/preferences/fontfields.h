#pragma once

// Fonts between the settings' descriptions and the widgets' QFont, and the text a font field
// of the preferences window shows for one.

#include "settings/fontdescription.h"

#include <QFont>
#include <QList>
#include <QString>

namespace FontFields {

// The system font stands in for a description without family.
QFont fontFromDescription(const FontDescription& description);
FontDescription descriptionFromFont(const QFont& font);

// The font as the font panel must be given it: the family it resolves to and a style that
// family has, so that the panel opens on the face shown and a pick of only the size keeps it
// ("Sans Serif" with weight 700 is "DejaVu Sans" "Bold"; the alias has no bold style).
QFont panelFont(const FontDescription& description);

struct StyleCandidate
{
    QString name;
    int weight = 400;
    bool italic = false;
};
// Of a family's styles, the one nearest the weight and slant; an upright face never stands in
// for an italic one or the other way round while one of the right slant exists. Empty when
// there are none.
QString closestStyle(const QList<StyleCandidate>& styles, int weight, bool italic);

// "DejaVu Sans Bold": the family the font resolves to, followed by its face unless plain.
QString displayName(const QFont& font);
// "%@ - %.1f": display name and point size with one decimal, "DejaVu Sans Bold - 12.0".
QString fieldText(const FontDescription& description);

} // namespace FontFields
