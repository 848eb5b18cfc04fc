#pragma once

// What the preferences tests share: their own settings, an address book in memory, scripted
// dialogs, an autostart folder of their own, and a record of what was announced.

#include "memoryaddressbook.h"
#include "desktop/autostart.h"
#include "platform/notificationcenter.h"
#include "preferences/preferencescontroller.h"
#include "scripteddialogs.h"
#include "settings/updater.h"
#include "testenvironment.h"

#include <QSignalSpy>
#include <QTemporaryDir>

// The names of the notifications posted while it lives.
class PostedNotifications
{
public:
    PostedNotifications()
    {
        m_connection = QObject::connect(&testHub(), &NotificationCenter::posted,
                                        [this](const Notification& n) { m_names.append(n.name); });
    }
    ~PostedNotifications() { QObject::disconnect(m_connection); }
    QStringList names() const { return m_names; }
    void clear() { m_names.clear(); }

private:
    QMetaObject::Connection m_connection;
    QStringList m_names;
};

// A shown preferences window over settings of its own.
struct PreferencesFixture
{
    explicit PreferencesFixture(const std::function<void(SettingsStore&)>& presets = {})
    {
        if (presets)
            presets(settings.store());
        controller.setAutostart(std::make_unique<Autostart>(
            autostartDir.filePath(QStringLiteral("autostart")), QStringLiteral("quillmere")));
        controller.showWindow();
    }

    template <typename T> T* control(const QString& objectName) const
    {
        return controller.window()->findChild<T*>(objectName);
    }

    ScopedSettings settings;
    ScriptedDialogs dialogs;
    QTemporaryDir autostartDir;
    MemoryAddressBook book;
    Updater updater{settings.store()};
    PreferencesController controller{
        PreferencesParts{updater, book, settings.store(), testHub(), dialogs}};
};
