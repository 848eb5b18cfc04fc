#include "app/maincontroller.h"

#include "announce/announcecontroller.h"
#include "app/appwindows.h"
#include "app/daywatch.h"
#include "app/memoryrelease.h"
#include "desktop/desktoplauncher.h"
#include "platform/dialogs.h"
#include "platform/logging.h"
#include "platform/notificationcenter.h"
#include "textblocks/textblockmanager.h"
#include "platform/settingsstore.h"
#include "settings/defaults.h"
#include "settings/updater.h"
#include "store/qmevents.h"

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
    m_dayWatch =
        std::make_unique<DayWatch>([this] { return m_windows->announceScreenRect(); }, this);
    m_memoryRelease = std::make_unique<MemoryRelease>();
    m_updater = std::make_unique<Updater>();
    makeActions();
    connect(m_windows.get(), &AppWindows::showAllBirthdaysRequested, this,
            &MainController::showAllBirthdays);
    connect(m_windows.get(), &AppWindows::showInListRequested, this,
            [this](const QMEventPtr& event) {
                showAllBirthdays();
                if (event)
                    m_windows->selectBirthdays({event});
            });
    connect(m_windows.get(), &AppWindows::preferencesRequested, this,
            &MainController::showPreferences);
    connect(m_windows.get(), &AppWindows::addressBookPreferencesRequested, this,
            [this] { m_windows->showAddressBookPreferences(*m_updater); });
    connect(m_windows.get(), &AppWindows::quitRequested, this, &MainController::quit);
}

// The windows go first: they hold on to the updater.
MainController::~MainController()
{
    m_dayWatch.reset();
    m_memoryRelease.reset();
    m_windows.reset();
    m_updater.reset();
    m_feedKeeper.reset();
    m_listFileSync.reset();
}

QAction* MainController::addAction(const QString& text, const QKeySequence& shortcut,
                                   void (MainController::*command)())
{
    auto* action = new QAction(text, this);
    action->setShortcut(shortcut);
    // The menus live on the list window, but the commands belong to the whole application.
    action->setShortcutContext(Qt::ApplicationShortcut);
    connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
    return action;
}

void MainController::makeActions()
{
    MainActions& a = m_actions;
    a.newList = addAction(tr("New"), {}, &MainController::menuNew);
    a.open = addAction(tr("Open…"), QKeySequence::Open, &MainController::menuOpen);
    a.save = addAction(tr("Save"), QKeySequence::Save, &MainController::menuSave);
    a.saveCopyAs = addAction(tr("Save Copy As…"), QKeySequence(QStringLiteral("Ctrl+Shift+S")),
                             &MainController::menuSaveCopyAs);
    a.importText = addAction(tr("Import…"), {}, &MainController::menuImport);
    a.exportText = addAction(tr("Export…"), {}, &MainController::menuExport);
    a.exportCalendar = addAction(tr("Export Calendar…"), {}, &MainController::menuExportCalendar);
    a.quit = addAction(tr("Quit"), QKeySequence::Quit, &MainController::quit);
    a.quit->setMenuRole(QAction::QuitRole);
    a.newBirthday =
        addAction(tr("New Birthday"), QKeySequence::New, &MainController::menuNewBirthday);
    // The list window has a New Birthday of its own under the same key; this one is for the
    // other windows, so it must not reach beyond the window it is put on.
    a.newBirthday->setShortcutContext(Qt::WindowShortcut);
    a.showBirthdays = addAction(tr("Birthdays"), {}, &MainController::showBirthdays);
    a.showAllBirthdays = addAction(tr("All Birthdays"), {}, &MainController::showAllBirthdays);
    a.preferences = addAction(tr("Preferences…"), QKeySequence(QStringLiteral("Ctrl+,")),
                              &MainController::showPreferences);
    a.preferences->setMenuRole(QAction::PreferencesRole);
    a.acknowledgments = addAction(tr("Acknowledgments"), {}, &MainController::showAcknowledgments);
    // A shortcut of the platform may be empty (Quit is Ctrl+Q everywhere here).
    if (a.quit->shortcut().isEmpty())
        a.quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    for (QAction* action : a.all())
        action->setObjectName(action->text());
}

void MainController::followCurrentListFile()
{
    if (m_listFileSync)
        m_listFileSync->setPath(birthdayFilePathFromBookmarkDataInDefaults().value_or(QString()));
}

void MainController::validateMenuItems()
{
    QMEvents& store = m_application.events();
    const bool hasEvents = store.count() > 0;
    m_actions.save->setEnabled(hasEvents && store.dirty());
    m_actions.saveCopyAs->setEnabled(hasEvents);
    m_actions.exportText->setEnabled(hasEvents);
    m_actions.exportCalendar->setEnabled(hasEvents);
}

void MainController::applicationDidFinishLaunching()
{
    Defaults::registerDefaults();
    m_windows->installMainMenu(m_actions);
    m_listFileSync = std::make_unique<ListFileSync>(m_application.events(), Dialogs::shared());
    openDefaultListFile();
    followCurrentListFile();
    m_application.announcer();
    m_feedKeeper = std::make_unique<CalendarFeedKeeper>(
        m_application.events(), SettingsStore::standard(), NotificationCenter::defaultCenter(),
        TextBlockManager::sharedTextBlockManager());
    m_windows->createAnnouncement();
    m_dayWatch->start();

    // Every change of the store may change what can be saved or exported.
    connect(&NotificationCenter::defaultCenter(), &NotificationCenter::birthdayChangedNotification,
            this, [this] { validateMenuItems(); });
    connect(&NotificationCenter::defaultCenter(), &NotificationCenter::birthdayFileChanged, this,
            [this] { validateMenuItems(); });
    validateMenuItems();
    for (auto signal :
         {&NotificationCenter::birthdayFileChanged, &NotificationCenter::birthdayChangedNotification})
        connect(&NotificationCenter::defaultCenter(), signal, this,
                [this] { followCurrentListFile(); });

    // A new day or a list replaced (the address book read again, another file) leaves the
    // old list and its sorted copies freed but resident.
    for (auto signal : {&NotificationCenter::dayChanged, &NotificationCenter::birthdayFileChanged,
                        &NotificationCenter::birthdayChangedNotification})
        connect(&NotificationCenter::defaultCenter(), signal, m_memoryRelease.get(),
                [this] { m_memoryRelease->request(); });

    // Told once the windows are up: the settings are the defaults this time.
    if (!SettingsStore::standard().readProblem().isEmpty())
        QTimer::singleShot(0, this, &MainController::reportSettingsProblem);
}

void MainController::reportSettingsProblem()
{
    const SettingsStore& settings = SettingsStore::standard();
    Dialogs::Alert alert;
    alert.style = Dialogs::AlertStyle::Warning;
    alert.title = tr("The settings could not be read");
    alert.message = tr("The settings file “%1” %2. Quillmere uses its default settings for now. "
                       "The file is left as it is until you change a setting; then it is kept "
                       "beside the new one.")
                        .arg(settings.fileName(), settings.readProblem());
    Dialogs::shared().runAlert(alert);
}

bool MainController::applicationShouldHandleReopen()
{
    NotificationCenter::defaultCenter().post(Notifications::ApplicationReopen, this);
    return false;
}

void MainController::showAllBirthdays()
{
    m_windows->showAllBirthdays();
}

void MainController::showPreferences()
{
    m_windows->showPreferences(*m_updater);
}

void MainController::showBirthdays()
{
    m_windows->showBirthdays();
}

void MainController::menuNewBirthday()
{
    showAllBirthdays();
    m_windows->addBirthday();
}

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

void MainController::showAcknowledgments()
{
    for (const QString& path : acknowledgmentsCandidates()) {
        if (QFileInfo(path).isFile()) {
            DesktopLauncher::shared().openUrl(QUrl::fromLocalFile(path));
            return;
        }
    }
}
