#pragma once

// Registers the default value of every setting, once at start-up, before anything reads one.
// Registration puts the defaults below the stored values and writes nothing to disk.

#include <QList>
#include <optional>

class SettingsStore;

class Defaults
{
public:
    static void registerDefaults(SettingsStore& store);

    // The years that stand for "no year" in a card ("NoYearPlaceholderYears", the entries that
    // are numbers); nothing when the setting has no value at all.
    static std::optional<QList<qint64>> placeholderYears(const SettingsStore& store);
};
