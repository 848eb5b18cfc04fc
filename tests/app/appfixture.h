/*
 * Builds an Application from recording and scripted parts and sets a MainController on top of it.
 * Ownership of the parts moves into these two, while the fixture keeps plain pointers to the
 * recorders so that a test can read what was asked of them. The data folder variable is changed
 * before anything is built, and the destructor takes things down in the opposite order.
 */
#pragma once

// A whole main controller for tests: its own settings file, data folder and clock, an address
// book of plain events, windows and a desktop that only record what they were asked, and
// scripted dialogs. Everything is put back when the fixture ends.

#include "../store/storetestsupport.h"
#include "app/appwindows.h"
#include "app/maincontroller.h"
#include "model/birthday.h"
#include "desktop/desktoplauncher.h"
#include "platform/settingsstore.h"
#include "scripteddialogs.h"
#include "settings/settingskeys.h"
#include "store/birthdaylistlocation.h"
#include "store/qmevents.h"
#include "testenvironment.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class RecordingWindows final : public AppWindows
{
public:
    QStringList calls;
    QRectF screen{0, 0, 1280, 1000};
    QMEventList selected;
    const MainActions* menu = nullptr;

    void showAllBirthdays() override { calls.append(QStringLiteral("showAllBirthdays")); }
    void addBirthday() override { calls.append(QStringLiteral("addBirthday")); }
    void selectBirthdays(const QMEventList& events) override
    {
        calls.append(QStringLiteral("selectBirthdays"));
        selected = events;
    }
    bool endEditing() override
    {
        calls.append(QStringLiteral("endEditing"));
        return true;
    }
    void createAnnouncement() override { calls.append(QStringLiteral("createAnnouncement")); }
    void showBirthdays() override { calls.append(QStringLiteral("showBirthdays")); }
    QRectF announceScreenRect() override { return screen; }
    void restoreDockIcon() override { calls.append(QStringLiteral("restoreDockIcon")); }
    void showPreferences(Updater& updater) override
    {
        calls.append(QStringLiteral("showPreferences"));
        // The parameter hides the member of the same name, so this-> is needed to reach the
        // member.
        this->updater = &updater;
    }
    Updater* updater = nullptr;
    void installMainMenu(const MainActions& actions) override
    {
        calls.append(QStringLiteral("installMainMenu"));
        // Keeps only the address, so it is good for as long as the caller's actions live; null
        // until the menu is installed.
        menu = &actions;
    }

    int count(const QString& call) const { return int(calls.count(call)); }
};

class RecordingLauncher final : public DesktopLauncher
{
public:
    QList<QList<QUrl>> shown;
    QList<QUrl> opened;
    // Set to false to play a desktop without a file manager: showItems() still records the files
    // but reports failure.
    bool fileManagerRuns = true;

    bool startDetached(const QString&, const QStringList&) override { return true; }
    bool showItems(const QList<QUrl>& files) override
    {
        shown.append(files);
        return fileManagerRuns;
    }
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
};

// Records every notification of a hub from when it starts recording.
class NotificationRecorder
{
public:
    void start(NotificationCenter& center)
    {
        // The context object ends the connection when the recorder goes, so the lambda cannot run
        // with a dead pointer. A second call to start() would record each name twice.
        QObject::connect(&center, &NotificationCenter::posted, &m_context,
                         [this](const Notification& n) { names.append(n.name); });
    }
    QStringList names;
    int count(const QString& name) const { return int(names.count(name)); }

private:
    // Declared after the names and therefore destroyed before them, which cuts the connection
    // while the list still exists.
    QObject m_context;
};

class AppFixture
{
public:
    explicit AppFixture(const QDate& today = QDate(2026, 12, 18))
        : clock(today), m_oldDataHome(qgetenv("XDG_DATA_HOME"))
    {
        // Must come before the Application is built, so that nothing looks up the data folder
        // while the variable still has the user's value. The old value was read in the initializer
        // list.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
        addressBook = std::make_shared<FakeAddressBook>();
        Application::Parts parts;
        parts.settings = std::make_unique<SettingsStore>(settingsPath());
        auto launch = std::make_unique<RecordingLauncher>();
        // The pointer is taken before the move, since the unique_ptr is empty afterwards.
        launcher = launch.get();
        parts.launcher = std::move(launch);
        parts.addressBookEvents = addressBook;
        auto win = std::make_unique<RecordingWindows>();
        windows = win.get();
        dialogs = std::make_unique<ScriptedDialogs>();
        // The application gets a forwarder, and the scripted dialogs themselves stay with the
        // fixture, where a test can reach them.
        parts.dialogs = dialogs->forwarder();
        application = std::make_unique<Application>(std::move(parts));
        controller = std::make_unique<MainController>(*application, std::move(win));
    }
    ~AppFixture()
    {
        // The controller was given a reference to the application and so goes first; the dialogs
        // outlast the application that holds their forwarder.
        controller.reset();
        application.reset();
        dialogs.reset();
        qputenv("XDG_DATA_HOME", m_oldDataHome);
    }

    QString settingsPath() const { return dir.filePath(QStringLiteral("Quillmere.conf")); }
    QString path(const QString& name) const { return dir.filePath(name); }
    SettingsStore& settings() { return application->settings(); }
    NotificationCenter& notifications() { return application->notifications(); }
    QMEvents& store() { return QMEvents::sharedEvents(); }
    MainController& main() { return *controller; }

    void setAlias(const QString& file)
    {
        settings().setObject(file.toUtf8(), Keys::BirthdayListAlias);
    }
    QString alias() { return QString::fromUtf8(settings().dataForKey(Keys::BirthdayListAlias)); }

    // A list file with the given birthdays, written by the store's own writer.
    void writeListFile(const QString& file, const QStringList& names)
    {
        // A store object of its own, working on the fixture's settings and notification hub.
        QMEvents writer(false, QMEvents::Parts{settings(), notifications()});
        for (const QString& name : names)
            writer.addBirthday(Birthday::birthdayWithName(name, day(1977, 5, 3), true, false),
                               true);
        // In a helper QVERIFY marks the test as failed but returns only from here; the calling
        // test goes on.
        QVERIFY(writer.saveFilename(file));
    }
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        // A file that cannot be opened gives the same empty result as an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList listNames() { return namesOf(store().eventsInStoreLocation(ListFileLocation)); }
    void addLocal(const QString& name)
    {
        store().addBirthday(Birthday::birthdayWithName(name, day(1980, 1, 2), true, false));
    }

    // The first member, so it is destroyed last and the folder outlives everything that keeps
    // files in it.
    QTemporaryDir dir;
    ScopedClock clock;
    std::shared_ptr<FakeAddressBook> addressBook;
    // Not owned: the launcher belongs to the application and the windows to the controller, so
    // neither pointer may be used after its owner is reset.
    RecordingLauncher* launcher = nullptr;
    RecordingWindows* windows = nullptr;
    std::unique_ptr<Application> application;
    std::unique_ptr<MainController> controller;
    std::unique_ptr<ScriptedDialogs> dialogs;

private:
    QByteArray m_oldDataHome;
};
