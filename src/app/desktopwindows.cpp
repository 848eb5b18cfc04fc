#include "app/desktopwindows.h"

#include "addressbook/addressbook.h"
#include "addressbook/locationkind.h"
#include "announce/announcecontroller.h"
#include "app/application.h"
#include "announcewindow/announceicons.h"
#include "announcewindow/announcewindowcontroller.h"
#include "listwindow/allbirthdayscontroller.h"
#include "desktop/ui/attention.h"
#include "desktop/ui/screeninfo.h"
#include "desktop/ui/tray.h"
#include "preferences/preferencescontroller.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>

namespace {

// What the list window says it reads while it has no event: each location of the book.
QList<AllBirthdaysEmptyState::Source> readSources(const AddressBook& book)
{
    const QStringList problems = book.readProblems();
    QList<AllBirthdaysEmptyState::Source> sources;
    for (const auto& [location, people] : book.peopleByLocation()) {
        if (location.trimmed().isEmpty())
            continue;
        const LocationKind kind = Locations::kindOf(location);
        const QString shown = kind == LocationKind::Gnome ? location : Locations::pathOf(location);
        sources.append({Locations::kindLabel(kind), shown, people,
                        Locations::problemsOf(location, problems).join(u'\n')});
    }
    return sources;
}

} // namespace

DesktopWindows::DesktopWindows(Application& application, QObject* parent)
    : AppWindows(parent), m_application(application),
      m_lentList([this]() -> AllBirthdaysController& { return listWindow(); })
{
}

// The windows hold on to the store and the announcer; they go before the application that
// owns those.
DesktopWindows::~DesktopWindows()
{
    m_preferences.reset();
    m_announcement.reset();
    m_list.reset();
}

AllBirthdaysController& DesktopWindows::listWindow()
{
    if (!m_list) {
        m_list = std::make_unique<AllBirthdaysController>(AllBirthdaysController::Parts{
            m_application.events(), m_application.addressBook()});
        if (m_hasActions)
            fillMenuBar(m_list->window()->menuBar(), *m_list);
        connect(m_list.get(), &AllBirthdaysController::addressBookPreferencesRequested, this,
                &AppWindows::addressBookPreferencesRequested);
        connect(m_list.get(), &AllBirthdaysController::importRequested, this, [this] {
            if (m_hasActions)
                m_actions.importText->trigger();
        });
        m_list->setReadSources([this] { return readSources(m_application.addressBook()); });
    }
    return *m_list;
}

void DesktopWindows::fillMenuBar(QMenuBar* bar, AllBirthdaysController& list)
{
    const MainActions& a = m_actions;
    QMenu* file = bar->addMenu(tr("&File"));
    file->addActions({a.newList, a.open});
    file->addSeparator();
    file->addActions({a.save, a.saveCopyAs});
    file->addSeparator();
    file->addActions({a.importText, a.exportText, a.exportCalendar});
    file->addSeparator();
    file->addAction(list.printAction());
    file->addSeparator();
    file->addAction(list.closeAction());
    file->addAction(a.quit);

    // The list window's own New Birthday: the window is there already.
    QMenu* edit = bar->addMenu(tr("&Edit"));
    edit->addActions({list.undoAction(), list.redoAction()});
    edit->addSeparator();
    edit->addActions({list.newBirthdayAction(), list.clearAction()});

    QMenu* view = bar->addMenu(tr("&View"));
    QMenu* sortBy = view->addMenu(tr("&Sort By"));
    sortBy->addActions(list.sortColumnActions());
    sortBy->addSeparator();
    sortBy->addActions(list.sortOrderActions());
    sortBy->setAccessibleName(tr("Sort By"));

    QMenu* windows = bar->addMenu(tr("&Window"));
    windows->addActions({a.showBirthdays, a.showAllBirthdays});
    windows->addSeparator();
    windows->addAction(a.preferences);

    QMenu* help = bar->addMenu(tr("&Help"));
    help->addAction(a.acknowledgments);

    for (QMenu* menu : {file, edit, view, windows, help})
        menu->setAccessibleName(menu->title().remove(u'&'));
    bar->setAccessibleName(tr("Main menu"));
}

void DesktopWindows::addShortcuts(QWidget* window)
{
    const MainActions& a = m_actions;
    window->addActions({a.open, a.save, a.saveCopyAs, a.quit, a.newBirthday, a.preferences});
}

void DesktopWindows::installMainMenu(const MainActions& actions)
{
    m_actions = actions;
    m_hasActions = true;
    if (m_list)
        fillMenuBar(m_list->window()->menuBar(), *m_list);
    if (m_announcement)
        addShortcuts(m_announcement->window());
}

void DesktopWindows::showAllBirthdays()
{
    listWindow().showWindow();
}

void DesktopWindows::addBirthday()
{
    listWindow().addBirthday();
}

void DesktopWindows::selectBirthdays(const QMEventList& events)
{
    AllBirthdaysController& list = listWindow();
    list.selectBirthdays(events, false);
    list.scrollToSelection();
}

bool DesktopWindows::endEditing()
{
    return !m_list || m_list->endEditing();
}

void DesktopWindows::createAnnouncement()
{
    if (m_announcement)
        return;
    m_screens = std::make_unique<SystemScreenInfo>();
    m_attention = std::make_unique<SystemAttention>();
    m_tray = std::make_unique<SystemTray>();
    m_announcement = std::make_unique<AnnounceWindowController>(m_application.announcer(),
                                                                *m_screens, *m_attention, *m_tray);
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

void DesktopWindows::restoreDockIcon()
{
    const QIcon standard = AnnounceIcons::application();
    if (m_tray)
        m_tray->setIcon(standard);
    QGuiApplication::setWindowIcon(standard);
}

void DesktopWindows::showAddressBookPreferences(Updater& updater)
{
    showPreferences(updater);
    m_preferences->showAddressBookSection();
}

void DesktopWindows::showPreferences(Updater& updater)
{
    const bool made = bool(m_preferences);
    if (!made) {
        m_preferences =
            std::make_unique<PreferencesController>(updater, m_application.addressBook());
        // What only the announcement can do.
        connect(m_preferences.get(), &PreferencesController::cornerChanged, this, [this] {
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
