#pragma once

// A colour as the settings keep it: red, green, blue and alpha in 16 bits each, so that every
// colour a colour dialog gives comes back exactly. A plain value, usable without a display;
// the desktop converts it to and from the GUI library's colour (settings/guivalues.h).

#include <QtGlobal>

struct RgbaColor
{
    quint16 red = 0;
    quint16 green = 0;
    quint16 blue = 0;
    quint16 alpha = 0xffff;

    // From 8-bit channels, as 0–255 values are widened everywhere (255 becomes 65535).
    static constexpr RgbaColor fromRgb8(int red, int green, int blue, int alpha = 255)
    {
        return {quint16(red * 0x101), quint16(green * 0x101), quint16(blue * 0x101),
                quint16(alpha * 0x101)};
    }
    // A channel narrowed to 8 bits, rounded to the nearest.
    static constexpr int to8(quint16 channel) { return (channel + 128) / 257; }

    bool operator==(const RgbaColor&) const = default;
};
