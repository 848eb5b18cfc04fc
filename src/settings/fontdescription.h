#pragma once

// A font as the settings keep it: family, style name, size, weight and slant. An empty family
// stands for the desktop's general user-interface font, which is known only where a display is.

#include <QMetaType>
#include <QString>

struct FontDescription
{
    QString family;
    QString style;
    double pointSize = 12.0;
    int weight = 400; // the QFont::Weight scale: 400 normal, 700 bold
    bool italic = false;

    bool isSystemFont() const { return family.isEmpty(); }
    bool operator==(const FontDescription&) const = default;
};

Q_DECLARE_METATYPE(FontDescription)
