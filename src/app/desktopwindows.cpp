#include "app/desktopwindows.h"

#include "listwindow/allbirthdayscontroller.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

DesktopWindows::DesktopWindows(QObject* parent) : AppWindows(parent) {}

// The windows hold on to the store; they go before the application that owns it.
DesktopWindows::~DesktopWindows()
{
    delete AllBirthdaysController::sharedAllBirthdaysControllerOnlyIfLoaded();
}

AllBirthdaysController& DesktopWindows::listWindow()
{
    const bool made = AllBirthdaysController::sharedAllBirthdaysControllerOnlyIfLoaded();
    AllBirthdaysController& list = AllBirthdaysController::sharedAllBirthdaysController();
    if (!made && m_hasActions)
        fillMenuBar(list.window()->menuBar(), list);
    return list;
}

void DesktopWindows::fillMenuBar(QMenuBar* bar, AllBirthdaysController& list)
{
    const MainActions& a = m_actions;
    QMenu* file = bar->addMenu(tr("&File"));
    file->addActions({a.newList, a.open});
    file->addSeparator();
    file->addActions({a.save, a.saveCopyAs});
    file->addSeparator();
    file->addActions({a.importText, a.exportText});
    file->addSeparator();
    file->addAction(list.printAction());
    file->addSeparator();
    file->addAction(a.quit);

    // The list window's own New Birthday: the window is there already.
    QMenu* edit = bar->addMenu(tr("&Edit"));
    edit->addActions({list.undoAction(), list.redoAction()});
    edit->addSeparator();
    edit->addActions({list.newBirthdayAction(), list.clearAction()});

    QMenu* windows = bar->addMenu(tr("&Window"));
    windows->addActions({a.showBirthdays, a.showAllBirthdays});
    windows->addSeparator();
    windows->addAction(a.preferences);

    QMenu* help = bar->addMenu(tr("&Help"));
    help->addAction(a.acknowledgments);

    for (QMenu* menu : {file, edit, windows, help})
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
    if (AllBirthdaysController* list =
            AllBirthdaysController::sharedAllBirthdaysControllerOnlyIfLoaded())
        fillMenuBar(list->window()->menuBar(), *list);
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
    AllBirthdaysController* list =
        AllBirthdaysController::sharedAllBirthdaysControllerOnlyIfLoaded();
    return !list || list->endEditing();
}

void DesktopWindows::createAnnouncement() {}

void DesktopWindows::showBirthdays() {}

QRectF DesktopWindows::announceScreenRect()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return {};
    const qint64 index = SettingsStore::standard().integerForKey(Keys::AnnounceScreen);
    QScreen* screen = index >= 0 && index < screens.size() ? screens.at(index) : screens.first();
    return QRectF(screen->availableGeometry());
}

void DesktopWindows::restoreDockIcon() {}

void DesktopWindows::showPreferences() {}
