/*
 * Chooses the style of an announcement row and maps that style to its name and to the settings
 * keys of its colour and font. The choice depends on the event and the announced day; the look
 * depends on the style and the settings alone.
 */
#include "announce/rowstyle.h"

#include "model/qmevent.h"
#include "settings/archiving.h"
#include "settings/settingskeys.h"

RowStyle rowStyleForEvent(const QMEvent* event, const DateComponents& announceDay)
{
    return rowStyleForEvent(event, ReferenceDay(announceDay));
}

RowStyle rowStyleForEvent(const QMEvent* event, const ReferenceDay& announceDay)
{
    // The null test comes first because the later tests use the event. A locked event that falls
    // on the announced day ends here as Today, and one that is both locked and missed becomes
    // Locked below.
    if (!event || event->daysUntilFrom(announceDay) == 0)
        return RowStyle::Today;
    if (event->locked())
        return RowStyle::Locked;
    if (event->missed())
        return RowStyle::Missed;
    return RowStyle::Standard;
}

QString rowStyleName(RowStyle style)
{
    switch (style) {
    case RowStyle::Today:
        return QStringLiteral("today");
    case RowStyle::Locked:
        return QStringLiteral("locked");
    case RowStyle::Missed:
        return QStringLiteral("missed");
    case RowStyle::Standard:
        // Standard leaves the switch and shares the final return with any value outside the
        // enumeration; the two key functions below do the same.
        break;
    }
    return QStringLiteral("standard");
}

namespace {
const QString& colorKey(RowStyle style)
{
    switch (style) {
    case RowStyle::Today:
        return Keys::StyleTodayColor;
    case RowStyle::Locked:
        return Keys::StyleLockedColor;
    case RowStyle::Missed:
        return Keys::StyleMissedColor;
    case RowStyle::Standard:
        break;
    }
    return Keys::StyleStandardColor;
}

const QString& fontKey(RowStyle style)
{
    switch (style) {
    case RowStyle::Today:
        return Keys::StyleTodayFont;
    case RowStyle::Locked:
        return Keys::StyleLockedFont;
    case RowStyle::Missed:
        return Keys::StyleMissedFont;
    case RowStyle::Standard:
        break;
    }
    return Keys::StyleStandardFont;
}
} // namespace

RgbaColor rowStyleColor(RowStyle style, SettingsStore& settings)
{
    // Without a colour under the key, a default-constructed RgbaColor is used; rowStyleFont()
    // falls back in the same way.
    return Archiving::colorForKey(colorKey(style), settings).value_or(RgbaColor{});
}

FontDescription rowStyleFont(RowStyle style, SettingsStore& settings)
{
    return Archiving::fontForKey(fontKey(style), settings).value_or(FontDescription());
}
