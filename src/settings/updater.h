#pragma once

// The switch for automatic update checks that the preferences window shows. Updates come from
// the distribution's packages, so the switch is only remembered in the settings; nothing here
// reaches the network or checks anything.

#include <QObject>
#include <QString>

class SettingsStore;

class Updater : public QObject
{
    Q_OBJECT

public:
    // The settings key of the switch; off until the user turns it on.
    static const QString AutomaticallyCheckKey;

    // On the settings store, which must outlive the updater.
    explicit Updater(SettingsStore& store, QObject* parent = nullptr);

    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool enabled);

Q_SIGNALS:
    void automaticallyChecksForUpdatesChanged(bool enabled);

private:
    SettingsStore& store() const { return m_store; }

    SettingsStore& m_store;
};
