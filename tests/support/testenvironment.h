#pragma once

// Helpers that give a test its own settings, clock and log, and undo it all afterwards.

#include "platform/settingsstore.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimeZone>

#include <memory>

class NotificationCenter;

// The notification hub of this test program: handed to the parts a test makes, and watched by
// the test, as an application hands one hub to all its parts.
NotificationCenter& testHub();

// A settings store on a fresh temporary file, with the defaults registered: the settings a
// test hands to the parts it makes.
class ScopedSettings
{
public:
    explicit ScopedSettings(bool registerDefaults = true);
    ~ScopedSettings();
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

    SettingsStore& store() { return *m_store; }
    QString path() const;
    // The INI file's text as it is on disk now (empty if it does not exist).
    QString fileText() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
};

// Freezes the present (and optionally the local zone) for the lifetime of the object.
class ScopedClock
{
public:
    explicit ScopedClock(const QDateTime& now, const QTimeZone& localZone = QTimeZone::utc());
    // Noon of the given day in the local zone.
    explicit ScopedClock(const QDate& today, const QTimeZone& localZone = QTimeZone::utc());
    ~ScopedClock();
    void set(const QDateTime& now);
};

// Collects every log line written while it lives, and passes none on.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    QStringList lines() const;
    bool contains(const QString& text) const;
    void clear();
};

// Makes file permissions count for this process and the programs it starts, as they do for
// a user: root's override of them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) is given up for good.
// True when permissions now apply; a test of an unreadable file skips otherwise.
bool dropPermissionOverride();
