// The main controller's file commands: New, Open, Save and Save Copy As.

#include "app/appwindows.h"
#include "app/maincontroller.h"
#include "platform/dialogs.h"
#include "platform/notificationcenter.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"
#include "store/birthdaylistlocation.h"
#include "store/qmevents.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString ListFileFilter = QStringLiteral("*.birthdays");
} // namespace

// The folder in which the file panels start: that of the current list, or the default list's when
// no current path is known. It is not created here.
QString MainController::listFolder()
{
    if (const auto current = birthdayFilePathFromBookmarkDataInDefaults())
        return QFileInfo(*current).absolutePath();
    return QFileInfo(BirthdayListLocation::defaultPath()).absolutePath();
}

void MainController::ensureDefaultFolder()
{
    // The save panel proposes the default folder; it is made when a list is first saved.
    QDir().mkpath(QFileInfo(BirthdayListLocation::defaultPath()).absolutePath());
}

// True means that the caller may replace the list in the store. A clean store passes at once; a
// dirty one is first saved to its default location, and only when that returns 0 is the user
// asked, whose answer becomes the result.
bool MainController::leaveDirtyList()
{
    QMEvents& store = m_application.events();
    if (!store.dirty())
        return true;
    if (store.saveToDefaultLocation(this, true) != 0)
        return true;
    ensureDefaultFolder();
    return store.alertUnsavedListAndSave();
}

void MainController::menuNew()
{
    m_windows->endEditing();
    if (!leaveDirtyList())
        return;
    // The alias is replaced before BirthdayFileChanged is posted, because followCurrentListFile
    // answers that notification by looking up the current path again for the file watcher.
    m_application.settings().setObject(QByteArray(), Keys::BirthdayListAlias);
    m_application.events().clearAll(this);
    m_application.notifications().post(Notifications::BirthdayFileChanged, this);
    showAllBirthdays();
    validateMenuItems();
}

void MainController::menuOpen()
{
    m_windows->endEditing();
    if (!leaveDirtyList())
        return;
    QMEvents& store = m_application.events();
    // The flag is down while the panel is open and is put back when no path was chosen, so a
    // cancelled Open leaves the list marked as it was.
    const bool wasDirty = store.dirty();
    store.setDirty(false);
    const Dialogs::PanelResult chosen = m_application.dialogs().runOpenPanel(
        tr("Open Birthday List"), listFolder(), {tr("Birthday lists (%1)").arg(ListFileFilter)});
    if (chosen.accepted && !chosen.path.isEmpty())
        applicationOpenFile(chosen.path);
    else
        store.setDirty(wasDirty);
    validateMenuItems();
}

void MainController::menuSave()
{
    m_windows->endEditing();
    if (!birthdayFilePathFromBookmarkDataInDefaults())
        ensureDefaultFolder();
    if (m_application.events().saveToDefaultLocation(this, false) == 0)
        reportSaveFailure();
    validateMenuItems();
}

void MainController::menuSaveCopyAs()
{
    m_windows->endEditing();
    ensureDefaultFolder();
    const Dialogs::PanelResult chosen = m_application.dialogs().runSavePanel(
        tr("Save a Copy of the Birthday List"), listFolder(), tr("Quillmere.birthdays"),
        {tr("Birthday lists (%1)").arg(ListFileFilter)});
    if (!chosen.accepted)
        return;
    // An accepted panel without a path is reported like a failed save, whereas cancelling has
    // already returned silently.
    if (chosen.path.isEmpty() || !m_application.events().saveFilename(chosen.path))
        reportSaveFailure();
}
