#pragma once

// How an announcement row looks: one of four styles, each a font and a colour from the
// settings. The first match wins: today (the event falls on the announced day, or there is
// no event: the placeholder row), locked, missed, standard.

#include "settings/fontdescription.h"
#include "settings/rgbacolor.h"

#include <QString>

class QMEvent;
class ReferenceDay;
class SettingsStore;
struct DateComponents;

enum class RowStyle
{
    Today,
    Locked,
    Missed,
    Standard
};

RowStyle rowStyleForEvent(const QMEvent* event, const DateComponents& announceDay);
// The same with the announced day prepared once for many rows.
RowStyle rowStyleForEvent(const QMEvent* event, const ReferenceDay& announceDay);
// "today", "locked", "missed", "standard".
QString rowStyleName(RowStyle style);
RgbaColor rowStyleColor(RowStyle style, SettingsStore& settings);
FontDescription rowStyleFont(RowStyle style, SettingsStore& settings);
