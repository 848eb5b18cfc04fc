// The all-birthdays window on its own, on the list file given, with Save on Ctrl+S: for
// working on the window under Xvfb without the rest of the application.
//   qm_listwindow_driver FILE

#include "listwindow/allbirthdayscontroller.h"
#include "platform/gui/widgetdialogs.h"
#include "platform/localization.h"
#include "platform/settingsstore.h"
#include "settings/defaults.h"
#include "settings/settingskeys.h"
#include "store/birthdaylistlocation.h"
#include "store/qmevents.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <cstdio>

// Returns 2 for wrong arguments, 1 when the file cannot be opened, and otherwise what the event
// loop returns.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillmere"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmere"));
    Localization::install();
    Defaults::registerDefaults();
    // Installed before the store and the controller are first used, so that both find the widget
    // dialogs in place.
    Dialogs::installShared(std::make_unique<WidgetDialogs>());
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 1) {
        std::fputs("usage: qm_listwindow_driver FILE\n", stderr);
        return 2;
    }
    QMEvents& store = QMEvents::sharedEvents();
    if (!store.openFilename(args.first(), false))
        return 1;
    // Save is given no path, so the file is recorded in the settings as the birthday list. If no
    // bookmark can be made, the window opens all the same.
    if (const auto bookmark = BirthdayListLocation::bookmarkDataForPath(args.first(), nullptr))
        SettingsStore::standard().setObject(*bookmark, Keys::BirthdayListAlias);
    AllBirthdaysController& controller = AllBirthdaysController::sharedAllBirthdaysController();
    QMenu* file = controller.window()->menuBar()->addMenu(QStringLiteral("File"));
    QAction* save = file->addAction(QStringLiteral("Save"));
    save->setShortcut(QKeySequence::Save);
    QObject::connect(save, &QAction::triggered, [&] {
        // Takes over the text of a cell still being edited; without this step the saved file would
        // lack it.
        controller.endEditing();
        store.saveToDefaultLocation(nullptr, false);
    });
    QMenu* edit = controller.window()->menuBar()->addMenu(QStringLiteral("Edit"));
    // These are the controller's own actions, so their texts and enabled states follow the
    // selection and the undo stack without any work here.
    edit->addAction(controller.undoAction());
    edit->addAction(controller.redoAction());
    edit->addAction(controller.newBirthdayAction());
    edit->addAction(controller.clearAction());
    edit->addAction(controller.printAction());
    controller.showWindow();
    return app.exec();
}
