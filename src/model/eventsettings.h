#pragma once

// The two settings that change how every event reads: "UseNickname" (the name it shows) and
// "Februarian" (where 29 February falls in common years: 28 February, else 1 March). The
// store that holds the events keeps them in step with the settings it was handed and lends
// them to each event it takes in (QMEvent::setEventSettings), so that a pass over many events
// reads no settings store. An event that no store holds reads neither.

#include "platform/settingsstore.h"
#include "settings/settingskeys.h"

struct EventSettings
{
    bool useNickname = false;
    bool februarian = false;

    static EventSettings of(const SettingsStore& settings)
    {
        return {settings.boolForKey(Keys::UseNickname), settings.boolForKey(Keys::Februarian)};
    }
    static bool isOneOf(const QString& key)
    {
        return key == Keys::UseNickname || key == Keys::Februarian;
    }
};
