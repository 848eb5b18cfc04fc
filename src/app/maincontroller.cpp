/*
 * Joins the application's parts to its windows and runs the commands of the menus. The constructor
 * builds the actions from a table and connects the windows' requests;
 * applicationDidFinishLaunching then hands the actions to the windows, opens the list and starts
 * what follows the list file, the feed and the day. From then on the notifications of the
 * application drive the upkeep: they re-enable menu items, point the file watcher at the current
 * list and ask for memory to be released. Most commands only pass the call on to m_windows.
 */
#include "app/maincontroller.h"

#include "announce/announcecontroller.h"
#include "app/appwindows.h"
#include "app/daywatch.h"
#include "app/memoryrelease.h"
#include "desktop/desktoplauncher.h"
#include "platform/atomicfile.h"
#include "platform/dialogs.h"
#include "platform/logging.h"
#include "platform/notificationcenter.h"
#include "platform/settingsstore.h"
#include "settings/defaults.h"
#include "settings/updater.h"
#include "store/qmevents.h"
#include "textblocks/textblockmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

AppWindows::~AppWindows() = default;

MainController::MainController(Application& application, std::unique_ptr<AppWindows> windows,
                               QObject* parent)
    : QObject(parent), m_application(application), m_windows(std::move(windows))
{
    // The callback reads m_windows each time it is called, so the day watch must not outlive the
    // windows; the destructor resets it first.
    m_dayWatch = std::make_unique<DayWatch>(
        m_application.notifications(), [this] { return m_windows->announceScreenRect(); }, this);
    m_memoryRelease = std::make_unique<MemoryRelease>();
    makeActions();
    connect(m_windows.get(), &AppWindows::showAllBirthdaysRequested, this,
            &MainController::showAllBirthdays);
    // The list window is shown even for a null event; only the selection is skipped then.
    connect(m_windows.get(), &AppWindows::showInListRequested, this,
            [this](const QMEventPtr& event) {
                showAllBirthdays();
                if (event)
                    m_windows->selectBirthdays({event});
            });
    connect(m_windows.get(), &AppWindows::preferencesRequested, this,
            &MainController::showPreferences);
    connect(m_windows.get(), &AppWindows::addressBookPreferencesRequested, this,
            [this] { m_windows->showAddressBookPreferences(m_application.updater()); });
    connect(m_windows.get(), &AppWindows::quitRequested, this, &MainController::quit);
}

// The windows go first: they hold on to the application's parts.
MainController::~MainController()
{
    m_dayWatch.reset();
    // The connections made at launch use this object as their context, so they end with it and
    // their lambda cannot meet the emptied pointer.
    m_memoryRelease.reset();
    m_windows.reset();
    m_feedKeeper.reset();
    // Its destructor takes the conflict handler out of the store, so the application's store must
    // still exist here.
    m_listFileSync.reset();
}

// Makes the action, owned by this controller, and enters it in m_actions. The command arrives with
// a null action, which is filled in before the command is stored, so that every entry of the table
// has one. The action is returned for what the parameters don't cover, such as the shortcut.
QAction* MainController::addCommand(MainCommand command, const QString& text,
                                    std::function<void()> run)
{
    auto* action = new QAction(text, this);
    // The menus live on the list window, but the commands belong to the whole application.
    action->setShortcutContext(Qt::ApplicationShortcut);
    action->setObjectName(text);
    connect(action, &QAction::triggered, this, std::move(run));
    command.action = action;
    m_actions.add(std::move(command));
    return action;
}

// Each row becomes one action, in the order written, which is also the order within a menu group.
// The exporters' commands are not rows: they are generated from the application's list while the
// loop runs. Special roles and shortcut contexts are set afterwards, on actions looked up by their
// identifier.
void MainController::makeActions()
{
    using E = MainCommand::Enabled;
    struct Row
    {
        // A reference to one of the MainCommands constants, which outlive this local table.
        const QString& id;
        // Only marked for translation in the table; tr() looks the translation up when the action
        // is made.
        const char* text;
        QKeySequence shortcut;
        void (MainController::*run)();
        MainMenu menu;
        int group;
        bool onEveryWindow;
        E enabled;
    };
    const Row rows[] = {
        {MainCommands::NewList, QT_TR_NOOP("New"), {}, &MainController::menuNew, MainMenu::File,
         0, false, E::Always},
        {MainCommands::Open, QT_TR_NOOP("Open…"), QKeySequence::Open, &MainController::menuOpen,
         MainMenu::File, 0, true, E::Always},
        {MainCommands::Save, QT_TR_NOOP("Save"), QKeySequence::Save, &MainController::menuSave,
         MainMenu::File, 1, true, E::WithUnsavedList},
        {MainCommands::SaveCopyAs, QT_TR_NOOP("Save Copy As…"),
         QKeySequence(QStringLiteral("Ctrl+Shift+S")), &MainController::menuSaveCopyAs,
         MainMenu::File, 1, true, E::WithEvents},
        {MainCommands::Import, QT_TR_NOOP("Import…"), {}, &MainController::menuImport,
         MainMenu::File, 2, false, E::Always},
        // The exporters follow in this group.
        {MainCommands::Quit, QT_TR_NOOP("Quit"), QKeySequence::Quit, &MainController::quit,
         MainMenu::File, 4, true, E::Always},
        {MainCommands::NewBirthday, QT_TR_NOOP("New Birthday"), QKeySequence::New,
         &MainController::menuNewBirthday, MainMenu::None, 0, true, E::Always},
        {MainCommands::ShowBirthdays, QT_TR_NOOP("Birthdays"), {}, &MainController::showBirthdays,
         MainMenu::Window, 0, false, E::Always},
        {MainCommands::ShowAllBirthdays, QT_TR_NOOP("All Birthdays"), {},
         &MainController::showAllBirthdays, MainMenu::Window, 0, false, E::Always},
        {MainCommands::Preferences, QT_TR_NOOP("Preferences…"),
         QKeySequence(QStringLiteral("Ctrl+,")), &MainController::showPreferences,
         MainMenu::Window, 1, true, E::Always},
        {MainCommands::Acknowledgments, QT_TR_NOOP("Acknowledgments"), {},
         &MainController::showAcknowledgments, MainMenu::Help, 0, false, E::Always},
    };
    for (const Row& row : rows) {
        QAction* action =
            addCommand({row.id, nullptr, row.menu, row.group, row.onEveryWindow, row.enabled},
                       tr(row.text), [this, run = row.run] { (this->*run)(); });
        action->setShortcut(row.shortcut);
        // Adding the exporters right after the Import row puts them behind it in group 2 and ahead
        // of Quit in the table. An exporter named "text" gets the identifier "export:text". Its
        // action keeps a plain pointer to the exporter, so the application must keep its exporters
        // for as long as the actions can be triggered.
        if (row.id == MainCommands::Import)
            for (const auto& exporter : m_application.exporters())
                addCommand({MainCommands::ExportPrefix + exporter->name(), nullptr, MainMenu::File,
                            2, false, E::WithEvents},
                           exporter->menuText(),
                           [this, e = exporter.get()] { menuExport(*e); });
    }
    // action() returns null for an unknown identifier and the results are used unchecked here, so
    // the rows for Quit, New Birthday and Preferences must stay in the table.
    QAction* quit = m_actions.action(MainCommands::Quit);
    quit->setMenuRole(QAction::QuitRole);
    // A shortcut of the platform may be empty (Quit is Ctrl+Q everywhere here).
    if (quit->shortcut().isEmpty())
        quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    // The list window has a New Birthday of its own under the same key; this one is for the
    // other windows, so it must not reach beyond the window it is put on.
    m_actions.action(MainCommands::NewBirthday)->setShortcutContext(Qt::WindowShortcut);
    m_actions.action(MainCommands::Preferences)->setMenuRole(QAction::PreferencesRole);
}

// Passes the current list's path to the watcher, or an empty one when there is none. Does nothing
// before launch has made m_listFileSync.
void MainController::followCurrentListFile()
{
    if (m_listFileSync)
        m_listFileSync->setPath(birthdayFilePathFromBookmarkDataInDefaults().value_or(QString()));
}

// Brings the enabled state of the commands into line with the store. Save needs both an event and
// unsaved changes: with three events and a clean store, Save is off while Save Copy As and the
// exports are on. A disabled action doesn't answer its shortcut either, so this must run after
// each change of the count or the dirty flag.
void MainController::validateMenuItems()
{
    QMEvents& store = m_application.events();
    const bool hasEvents = store.count() > 0;
    for (const MainCommand& command : m_actions.commands()) {
        switch (command.enabled) {
        case MainCommand::Enabled::Always:
            break;
        case MainCommand::Enabled::WithEvents:
            command.action->setEnabled(hasEvents);
            break;
        case MainCommand::Enabled::WithUnsavedList:
            command.action->setEnabled(hasEvents && store.dirty());
            break;
        }
    }
}

// The order matters. The defaults are registered before the steps below consult the settings, and
// the list is opened before the parts that show or publish its events are made.
void MainController::applicationDidFinishLaunching()
{
    Defaults::registerDefaults(m_application.settings());
    m_windows->installMainMenu(m_actions);
    // Made before the list is opened, so that the store already has its conflict handler. It has
    // no path yet, and its check does nothing until followCurrentListFile gives it one.
    m_listFileSync =
        std::make_unique<ListFileSync>(m_application.events(), m_application.dialogs());
    openDefaultListFile();
    // What saves interrupted before this start left beside the list.
    if (const std::optional<QString> list = birthdayFilePathFromBookmarkDataInDefaults())
        AtomicFile::removeLeftovers(*list);
    offerLastResortCopy();
    followCurrentListFile();
    m_application.announcer();
    m_feedKeeper = std::make_unique<CalendarFeedKeeper>(
        m_application.events(), m_application.settings(), m_application.notifications(),
        m_application.textBlocks());
    m_windows->createAnnouncement();
    m_dayWatch->start();

    // Every change of the store may change what can be saved or exported.
    connect(&m_application.notifications(), &NotificationCenter::birthdayChangedNotification, this,
            [this] { validateMenuItems(); });
    connect(&m_application.notifications(), &NotificationCenter::birthdayFileChanged, this,
            [this] { validateMenuItems(); });
    // The notifications were connected only just now, so changes made while the list was being
    // opened have not reached validateMenuItems; this call catches up with them.
    validateMenuItems();
    // Both notifications can mean another current file, for instance after New or Open, so the
    // path is looked up again for either.
    for (auto signal :
         {&NotificationCenter::birthdayFileChanged, &NotificationCenter::birthdayChangedNotification})
        connect(&m_application.notifications(), signal, this, [this] { followCurrentListFile(); });

    // A new day or a list replaced (the address book read again, another file) leaves the
    // old list and its sorted copies freed but resident.
    for (auto signal : {&NotificationCenter::dayChanged, &NotificationCenter::birthdayFileChanged,
                        &NotificationCenter::birthdayChangedNotification})
        connect(&m_application.notifications(), signal, m_memoryRelease.get(),
                [this] { m_memoryRelease->request(); });

    // Told once the windows are up: the settings are the defaults this time.
    if (!m_application.settings().readProblem().isEmpty())
        QTimer::singleShot(0, this, &MainController::reportSettingsProblem);
}

void MainController::reportSettingsProblem()
{
    const SettingsStore& settings = m_application.settings();
    Dialogs::Alert alert;
    alert.style = Dialogs::AlertStyle::Warning;
    alert.title = tr("The settings could not be read");
    // The text of readProblem continues the sentence after the file name, so it has to read as a
    // predicate. Both values go into one arg() call, which keeps a "%2" inside a file name from
    // being replaced.
    alert.message = tr("The settings file “%1” %2. Quillmere uses its default settings for now. "
                       "The file is left as it is until you change a setting; then it is kept "
                       "beside the new one.")
                        .arg(settings.fileName(), settings.readProblem());
    m_application.dialogs().runAlert(alert);
}

// Reopening is only announced, for whoever listens to ApplicationReopen; the result is false in
// every case.
bool MainController::applicationShouldHandleReopen()
{
    m_application.notifications().post(Notifications::ApplicationReopen, this);
    return false;
}

void MainController::showAllBirthdays()
{
    m_windows->showAllBirthdays();
}

void MainController::showPreferences()
{
    m_windows->showPreferences(m_application.updater());
}

void MainController::showBirthdays()
{
    m_windows->showBirthdays();
}

// The list window comes up first, since the new birthday is added there, even when the shortcut
// was pressed in another window.
void MainController::menuNewBirthday()
{
    showAllBirthdays();
    m_windows->addBirthday();
}

// The places to look, best first. Only the first is known to exist, as locate returns an empty
// string when it finds nothing; the other two are built from the program's folder unchecked. For a
// program in /usr/bin they are /usr/share/quillmere/Acknowledgments.txt, once cleanPath has
// removed the "..", and /usr/bin/resources/Acknowledgments.txt.
QStringList MainController::acknowledgmentsCandidates()
{
    const QString name = QStringLiteral("Acknowledgments.txt");
    QStringList candidates;
    const QString installed = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                     QStringLiteral("quillmere/") + name);
    if (!installed.isEmpty())
        candidates.append(installed);
    const QString programFolder = QCoreApplication::applicationDirPath();
    // Installed beside the program's prefix, or run from the build folder.
    candidates.append(
        QDir::cleanPath(programFolder + QStringLiteral("/../share/quillmere/") + name));
    candidates.append(QDir::cleanPath(programFolder + QStringLiteral("/resources/") + name));
    return candidates;
}

// Opens the first candidate that is a regular file and stops there, so an installed copy wins over
// one in the build folder. When none exists, nothing is opened.
void MainController::showAcknowledgments()
{
    for (const QString& path : acknowledgmentsCandidates()) {
        if (QFileInfo(path).isFile()) {
            m_application.launcher().openUrl(QUrl::fromLocalFile(path));
            return;
        }
    }
}
