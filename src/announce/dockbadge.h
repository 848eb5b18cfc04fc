#pragma once

// The dock badge decision: while an event falls on the current day (and "DockShowTodays" is
// on) the tray icon shows the badge. Without force the icon is set only when its state
// changes; with force it is set again in any case.

struct DockBangDecision
{
    bool setIcon = false;    // whether to (re)set the icon now
    bool showBadge = false;  // the state the icon is in afterwards
};

constexpr DockBangDecision dockBang(int todayCount, bool dockShowTodays, bool force,
                                    bool bangImageSet)
{
    if (todayCount != 0 && dockShowTodays)
        return {force || !bangImageSet, true};
    return {force || bangImageSet, false};
}
