#pragma once

// Registers the default value of every setting, once at start-up, before anything reads one.
// Registration puts the defaults below the stored values and writes nothing to disk.

class SettingsStore;

class Defaults
{
public:
    static void registerDefaults();
    static void registerDefaults(SettingsStore& store);
};
