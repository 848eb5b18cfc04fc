/*
 * Makes the desktop's windows when they are needed and passes requests between them and the rest
 * of the application. The list and preferences windows are built on first use and then kept; the
 * announcement is built by createAnnouncement(), and calls that concern it do nothing or give an
 * empty result before that. Most requests from the windows are passed on as signals of AppWindows.
 * The main actions may arrive before or after the list and announcement windows: installMainMenu()
 * equips those that exist, and later ones pick the actions up when they are made.
 */
#include "app/desktopwindows.h"

#include "addressbook/addressbook.h"
#include "addressbook/locationkind.h"
#include "announce/announcecontroller.h"
#include "app/application.h"
#include "desktop/addressbookopener.h"
#include "model/qmaddressbookevent.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"
#include "announcewindow/announceicons.h"
#include "announcewindow/announcewindowcontroller.h"
#include "listwindow/allbirthdayscontroller.h"
#include "desktop/ui/attention.h"
#include "desktop/ui/screeninfo.h"
#include "desktop/ui/tray.h"
#include "preferences/preferencescontroller.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// What the list window says it reads while it has no event: each location of the book.
QList<AllBirthdaysEmptyState::Source> readSources(const AddressBook& book)
{
    // Read once for the whole book; the loop then picks out the problems of each location.
    const QStringList problems = book.readProblems();
    QList<AllBirthdaysEmptyState::Source> sources;
    for (const auto& [location, people] : book.peopleByLocation()) {
        // People without a named location give no entry, as there would be nothing to show as
        // their source.
        if (location.trimmed().isEmpty())
            continue;
        const LocationKind kind = Locations::kindOf(location);
        // A GNOME location is shown as it stands; for the other kinds only the path part is shown.
        const QString shown = kind == LocationKind::Gnome ? location : Locations::pathOf(location);
        sources.append({Locations::kindLabel(kind), shown, people,
                        Locations::problemsOf(location, problems).join(u'\n')});
    }
    return sources;
}

} // namespace

// m_lentList holds a function and not the window, so constructing this object builds no list
// window; the first call of that function does.
DesktopWindows::DesktopWindows(Application& application, QObject* parent)
    : AppWindows(parent), m_application(application),
      m_lentList([this]() -> AllBirthdaysController& { return listWindow(); })
{
}

// The windows hold on to the store and the announcer; they go before the application that
// owns those.
DesktopWindows::~DesktopWindows()
{
    // The announcement was given the screen, attention and tray objects, which are not reset here,
    // so they still exist while it is destroyed.
    m_preferences.reset();
    m_announcement.reset();
    m_list.reset();
}

// Every use that may create the list window comes through here, so there is one window and its
// connections are made once. Code that must not create it tests m_list instead.
AllBirthdaysController& DesktopWindows::listWindow()
{
    if (!m_list) {
        m_list = std::make_unique<AllBirthdaysController>(AllBirthdaysController::Parts{
            m_application.events(), m_application.addressBook(), m_application.dialogs(),
            [this](const QMEventPtr& event) { openInAddressBookEditable(event, true); }});
        // If the actions are not there yet, installMainMenu() fills the bar when they come.
        if (m_hasActions)
            fillMenuBar(m_list->window()->menuBar(), *m_list);
        connect(m_list.get(), &AllBirthdaysController::addressBookPreferencesRequested, this,
                &AppWindows::addressBookPreferencesRequested);
        // Import runs through the main command's action, so a disabled command does nothing here
        // either. Before the actions are installed there is none to trigger.
        connect(m_list.get(), &AllBirthdaysController::importRequested, this, [this] {
            if (m_hasActions)
                m_actions.action(MainCommands::Import)->trigger();
        });
        // The book is read each time the list window asks, so the sources are not frozen at the
        // state they had when the window was made.
        m_list->setReadSources([this] { return readSources(m_application.addressBook()); });
    }
    return *m_list;
}

namespace {

// The menus of the menu bar, in order.
struct MenuTitle
{
    MainMenu menu;
    const char* title;
};
// The titles are only marked for translation here; fillMenuBar() translates them with tr(),
// because this table is built before any translator can be installed.
const MenuTitle Menus[] = {
    {MainMenu::File, QT_TRANSLATE_NOOP("DesktopWindows", "&File")},
    {MainMenu::Edit, QT_TRANSLATE_NOOP("DesktopWindows", "&Edit")},
    {MainMenu::View, QT_TRANSLATE_NOOP("DesktopWindows", "&View")},
    {MainMenu::Window, QT_TRANSLATE_NOOP("DesktopWindows", "&Window")},
    {MainMenu::Help, QT_TRANSLATE_NOOP("DesktopWindows", "&Help")},
};

// Where the list window's own commands show: in a group of a menu, before the main
// controller's commands of that group.
struct ListItems
{
    MainMenu menu;
    int group;
    // A function, since the table exists before any list window does; it is called with the list
    // whose bar is being filled.
    QList<QAction*> (*actions)(AllBirthdaysController& list);
};
// Group numbers are shared with the main commands: equal numbers in the same menu end up between
// the same separators.
const ListItems ListWindowItems[] = {
    {MainMenu::File, 3, [](AllBirthdaysController& l) { return QList<QAction*>{l.printAction()}; }},
    {MainMenu::File, 4, [](AllBirthdaysController& l) { return QList<QAction*>{l.closeAction()}; }},
    // The list window's own New Birthday: the window is there already.
    {MainMenu::Edit, 0,
     [](AllBirthdaysController& l) { return QList<QAction*>{l.undoAction(), l.redoAction()}; }},
    {MainMenu::Edit, 1,
     [](AllBirthdaysController& l) {
         return QList<QAction*>{l.newBirthdayAction(), l.clearAction()};
     }},
    {MainMenu::View, 0,
     [](AllBirthdaysController& l) {
         // Each call makes a new submenu, owned by the list's window and destroyed with it;
         // fillMenuBar() calls this once per filling.
         auto* sortBy = new QMenu(DesktopWindows::tr("&Sort By"), l.window());
         sortBy->addActions(l.sortColumnActions());
         sortBy->addSeparator();
         sortBy->addActions(l.sortOrderActions());
         sortBy->setAccessibleName(DesktopWindows::tr("Sort By"));
         return QList<QAction*>{sortBy->menuAction()};
     }},
};

} // namespace

// Walks the groups of each menu upwards from 0, putting the list's own actions before the main
// commands of the same group. It adds to the bar without clearing it, so it is meant to run once
// per window.
void DesktopWindows::fillMenuBar(QMenuBar* bar, AllBirthdaysController& list)
{
    for (const MenuTitle& m : Menus) {
        QMenu* menu = bar->addMenu(tr(m.title));
        menu->setAccessibleName(menu->title().remove(u'&'));
        for (int group = 0;; ++group) {
            QList<QAction*> actions;
            // Tells whether a higher group still has something, in the table or among the main
            // commands; this is what ends the loop. In the File menu the list's own items are in
            // groups 3 and 4, so the loop goes on at least through group 4, even if groups 0 to 2
            // are empty.
            bool later = false;
            for (const ListItems& items : ListWindowItems) {
                if (items.menu == m.menu && items.group == group)
                    actions += items.actions(list);
                later = later || (items.menu == m.menu && items.group > group);
            }
            actions += m_actions.inGroup(m.menu, group);
            for (const MainCommand& c : m_actions.commands())
                later = later || (c.menu == m.menu && c.group > group);
            if (!actions.isEmpty()) {
                // A separator goes only between groups that have actions: none at the top, and no
                // doubled ones where a group is empty.
                if (!menu->isEmpty())
                    menu->addSeparator();
                menu->addActions(actions);
            }
            if (!later)
                break;
        }
    }
    bar->setAccessibleName(tr("Main menu"));
}

// Adding the actions to a window makes their shortcuts work while that window is active, without
// showing them in a menu. The list window gets the main commands through its menu bar.
void DesktopWindows::addShortcuts(QWidget* window)
{
    window->addActions(m_actions.onEveryWindow());
}

// To be called once: a second call would add all the menus to an existing list window again.
void DesktopWindows::installMainMenu(const MainActions& actions)
{
    m_actions = actions;
    m_hasActions = true;
    if (m_list)
        fillMenuBar(m_list->window()->menuBar(), *m_list);
    if (m_announcement)
        addShortcuts(m_announcement->window());
}

// Through the command of the setting "AddressBookEditor" when it holds one, else in the
// program of the person's book (GNOME Contacts), else in the file manager; `edit` makes no
// difference on this platform.
void DesktopWindows::openInAddressBookEditable(const QMEventPtr& event, bool edit)
{
    Q_UNUSED(edit);
    // Only birthdays from an address book have a card to open; for any other event, or a null one,
    // nothing happens.
    const auto* person = dynamic_cast<const QMAddressBookEvent*>(event.get());
    if (!person)
        return;
    // Because of the trimming, a setting of nothing but spaces counts as no command.
    AddressBookOpener::open(
        m_application.launcher(),
        m_application.settings().stringForKey(Keys::AddressBookEditor).trimmed(),
        person->addressBookUID(), person->cardFile(), person->showCommand());
}

void DesktopWindows::showAllBirthdays()
{
    listWindow().showWindow();
}

void DesktopWindows::addBirthday()
{
    listWindow().addBirthday();
}

// Builds the list window if need be but does not itself show it. The selection is set first, as
// the scrolling goes by it.
void DesktopWindows::selectBirthdays(const QMEventList& events)
{
    AllBirthdaysController& list = listWindow();
    list.selectBirthdays(events, false);
    list.scrollToSelection();
}

// Without a list window no edit can be open, so the answer is true, and no window is built just to
// ask.
bool DesktopWindows::endEditing()
{
    return !m_list || m_list->endEditing();
}

void DesktopWindows::createAnnouncement()
{
    // A second call changes nothing; otherwise the running announcement would be replaced together
    // with the objects it uses.
    if (m_announcement)
        return;
    // These three come first because the controller is handed the objects themselves.
    m_screens = std::make_unique<SystemScreenInfo>();
    m_attention = std::make_unique<SystemAttention>();
    m_tray = std::make_unique<SystemTray>();
    m_announcement = std::make_unique<AnnounceWindowController>(AnnounceWindowController::Parts{
        m_application.announcer(), *m_screens, *m_attention, *m_tray, m_application.launcher(),
        [this](const QMEventPtr& event) { openInAddressBookEditable(event, false); }});
    AnnounceWindowController* a = m_announcement.get();
    connect(a, &AnnounceWindowController::showAllBirthdaysRequested, this,
            &AppWindows::showAllBirthdaysRequested);
    connect(a, &AnnounceWindowController::showInListRequested, this,
            &AppWindows::showInListRequested);
    connect(a, &AnnounceWindowController::preferencesRequested, this,
            &AppWindows::preferencesRequested);
    // Through a queued call: the window may be closing, or its tray menu still open.
    connect(a, &AnnounceWindowController::quitRequested, this, &AppWindows::quitRequested,
            Qt::QueuedConnection);
    if (m_hasActions)
        addShortcuts(a->window());
}

void DesktopWindows::showBirthdays()
{
    if (m_announcement)
        m_announcement->showWindow();
}

QRectF DesktopWindows::announceScreenRect()
{
    return m_announcement ? QRectF(m_announcement->announceScreenRect()) : QRectF();
}

// The tray exists only once the announcement was created; the window icon is set in either case.
void DesktopWindows::restoreDockIcon()
{
    const QIcon standard = AnnounceIcons::application();
    if (m_tray)
        m_tray->setIcon(standard);
    QGuiApplication::setWindowIcon(standard);
}

// showPreferences() comes first: it makes m_preferences when there is none, so the next line can
// rely on it.
void DesktopWindows::showAddressBookPreferences(Updater& updater)
{
    showPreferences(updater);
    m_preferences->showAddressBookSection();
}

// The updater matters only on the first call, which builds the controller; later calls show the
// same window again and leave theirs unused.
void DesktopWindows::showPreferences(Updater& updater)
{
    // Noted before the controller is made, so that the shortcuts at the end are added only on the
    // first call and not at each showing.
    const bool made = bool(m_preferences);
    if (!made) {
        m_preferences = std::make_unique<PreferencesController>(
            PreferencesParts{updater, m_application.addressBook(), m_application.settings(),
                             m_application.notifications(), m_application.dialogs()});
        // The search runs whenever the preferences ask for it, with the sources the application
        // has at that moment.
        m_preferences->setAddressBookDiscovery([this] {
            return Application::discoverAddressBooks(m_application.addressBookSources());
        });
        // What only the announcement can do.
        connect(m_preferences.get(), &PreferencesController::cornerChanged, this, [this] {
            // Tested when the signal arrives, since the announcement may be created after the
            // preferences.
            if (m_announcement)
                m_announcement->animateWindowToDefaultCorner();
        });
        connect(m_preferences.get(), &PreferencesController::dockShowTodaysChanged, this, [this] {
            if (m_announcement)
                m_announcement->dockBlink();
        });
    }
    m_preferences->showWindow();
    // The window is built on first show; from then on it carries the application's shortcuts.
    if (!made && m_hasActions && m_preferences->window())
        addShortcuts(m_preferences->window());
}
