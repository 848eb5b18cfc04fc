#pragma once

// The application's controller: the start-up sequence, the day watch, reopening, the
// termination with its save-or-quit decision, the default list file, the file commands and
// the small show commands, over the parts of the Application it is given. It owns the
// commands as actions whose enabled states follow the store; the windows are reached through
// AppWindows.

#include "app/application.h"
#include "app/calendarfeedkeeper.h"
#include "app/listfilesync.h"
#include "app/mainactions.h"

#include <QObject>
#include <QRectF>
#include <functional>
#include <memory>
#include <optional>

class AppWindows;
class Exporter;
class DayWatch;
class MemoryRelease;
class Updater;

class MainController : public QObject
{
    Q_OBJECT

public:
    // The application must outlive the controller.
    MainController(Application& application, std::unique_ptr<AppWindows> windows,
                   QObject* parent = nullptr);
    ~MainController() override;

    Application& application() { return m_application; }
    AppWindows& windows() { return *m_windows; }
    DayWatch& dayWatch() { return *m_dayWatch; }
    // Asked for after every new day and every change of the events, once launched.
    MemoryRelease& memoryRelease() { return *m_memoryRelease; }
    const MainActions& actions() const { return m_actions; }
    // The switch for automatic update checks, handed to the preferences window.
    Updater& updaterController() { return m_application.updater(); }

    // Start-up, in this order: the defaults, the main menu (the list window's Clear carries
    // Backspace itself), the current list file, the announcer and its window, the remembered
    // day and screen, the day watch.
    void applicationDidFinishLaunching();
    // The user started the application again: "ApplicationReopen". Always false: nothing more
    // is to be done about it.
    bool applicationShouldHandleReopen();

    // Whether the application may end now; when it may, the end has been prepared (timer
    // stopped, tray icon restored, "LastLaunch" stored, settings flushed).
    bool applicationShouldTerminate();
    // Every way of quitting comes here: asks, and on consent emits quitApproved().
    void quit();
    // When nobody may be asked (the session ends without interaction): saves what can be saved
    // without a question, logs what could not, and prepares the end.
    void terminateWithoutAsking();
    // The display is gone (the process is ending on its own): what terminateWithoutAsking
    // does without touching a window.
    void terminateWithoutDisplay();
    bool isTerminated() const { return m_terminated; }
    // At start: a last resort copy that an earlier end left (the list could not be saved then)
    // is offered: opened, kept for later, or deleted.
    void offerLastResortCopy();

    // The current list file.
    std::optional<QString> birthdayFilePathFromBookmarkDataInDefaults();
    void storeBookmarkDataInDefaultsForBirthdayFileAtPath(const QString& path);
    void openDefaultListFile();
    // Opening a list file from the desktop or the Open command; false when the user cancelled.
    bool applicationOpenFile(const QString& path);
    void notifyUserOfFileFormatUpdateForFile(const QString& path);
    // The name a backup copy of the list file gets beside it ("… backup 2026-12-24.birthdays").
    static QString backupPathFor(const QString& path);
    // How the backup copy is made: false (with the reason) when it could not be. Never
    // replaces a file. Tests make it fail.
    using FileCopier = std::function<bool(const QString& from, const QString& to, QString* error)>;
    void setFileCopier(FileCopier copier) { m_copyFile = std::move(copier); }
    static bool copyFile(const QString& from, const QString& to, QString* error);

    // File commands.
    void menuNew();
    void menuOpen();
    void menuSave();
    void menuSaveCopyAs();
    // Text import and export.
    void menuImport();
    void menuExport(Exporter& exporter);
    void importFileAtPath(const QString& path);

    // Show commands.
    void showAllBirthdays();
    void showPreferences();
    void showBirthdays();
    void showAcknowledgments();
    void menuNewBirthday();
    // Where the acknowledgments text is looked for, first match wins.
    static QStringList acknowledgmentsCandidates();

    // Brings every action's enabled state up to date with the store.
    void validateMenuItems();

Q_SIGNALS:
    // The termination was agreed to and prepared; the event loop may end.
    void quitApproved();

private:
    void makeActions();
    void reportSettingsProblem();
    QAction* addCommand(MainCommand command, const QString& text, std::function<void()> run);
    // The steps New and Open share; false when the user chose to stay.
    bool leaveDirtyList();
    void reportSaveFailure();
    void terminate();
    // The list's birthdays kept beside it when it cannot be saved as the program ends.
    void keepLastResortCopy();
    bool saveToNewLocationLoop();
    void backUpAndConvert(const QString& path);
    QString listFolder();
    void ensureDefaultFolder();
    // Watches the file that is current now (another one, or one first saved, since).
    void followCurrentListFile();

    Application& m_application;
    std::unique_ptr<AppWindows> m_windows;
    std::unique_ptr<DayWatch> m_dayWatch;
    std::unique_ptr<MemoryRelease> m_memoryRelease;
    std::unique_ptr<ListFileSync> m_listFileSync;
    std::unique_ptr<CalendarFeedKeeper> m_feedKeeper;
    MainActions m_actions;
    FileCopier m_copyFile = &MainController::copyFile;
    bool m_terminating = false;
    bool m_terminated = false;
};
