#pragma once

// Fonts between the settings' descriptions and the widgets' QFont, and the text a font field
// of the preferences window shows for one.

#include "settings/fontdescription.h"

#include <QFont>
#include <QString>

namespace FontFields {

// The system font stands in for a description without family.
QFont fontFromDescription(const FontDescription& description);
FontDescription descriptionFromFont(const QFont& font);

// "DejaVu Sans Bold": the family the font resolves to, followed by its face unless plain.
QString displayName(const QFont& font);
// "%@ - %.1f": display name and point size with one decimal, "DejaVu Sans Bold - 12.0".
QString fieldText(const FontDescription& description);

} // namespace FontFields
