/*
 * Keeps the switch for automatic update checks in the settings store, with no copy of its own, and
 * signals real changes.
 */
#include "settings/updater.h"

#include "platform/settingsstore.h"

const QString Updater::AutomaticallyCheckKey = QStringLiteral("AutomaticallyCheckForUpdates");

Updater::Updater(SettingsStore& store, QObject* parent) : QObject(parent), m_store(store) {}

bool Updater::automaticallyChecksForUpdates() const
{
    return store().boolForKey(AutomaticallyCheckKey);
}

void Updater::setAutomaticallyChecksForUpdates(bool enabled)
{
    // Compared before the write, since afterwards the store would already hold the new value and
    // no change would show.
    const bool changed = automaticallyChecksForUpdates() != enabled;
    store().setBool(enabled, AutomaticallyCheckKey);
    if (changed)
        Q_EMIT automaticallyChecksForUpdatesChanged(enabled);
}
