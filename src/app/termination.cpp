// The main controller's termination: every way of quitting asks here whether the list can be
// left, then prepares the end.

#include "app/appwindows.h"
#include "app/daywatch.h"
#include "app/maincontroller.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/logging.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"
#include "store/qmevents.h"

// The end itself is left to whoever receives quitApproved(); this method only obtains the consent.
// The flag m_terminating is up just while applicationShouldTerminate() runs, so after a "Don't
// Quit" the next request asks afresh.
void MainController::quit()
{
    // A second request while the first one is still asking (a signal, the tray) changes nothing.
    if (m_terminating)
        return;
    // The end has been prepared already, so the approval is repeated without saving or asking a
    // second time.
    if (m_terminated) {
        Q_EMIT quitApproved();
        return;
    }
    m_terminating = true;
    const bool approved = applicationShouldTerminate();
    m_terminating = false;
    if (approved)
        Q_EMIT quitApproved();
}

// Returns true only with terminate() done, so the caller need not prepare anything. False leaves
// m_terminated unset and the program running as before.
bool MainController::applicationShouldTerminate()
{
    if (m_terminated)
        return true;
    // An edit still open in the list window belongs to the list that is about to be saved.
    m_windows->endEditing();
    QMEvents& store = m_application.events();
    Dialogs& dialogs = m_application.dialogs();
    if (birthdayFilePathFromBookmarkDataInDefaults()) {
        if (store.saveToDefaultLocation(this, false) != 1) {
            enum
            {
                // The order must match that of alert.buttons below: runAlert()'s answer is
                // compared with these values, so "Quit anyway" has to stay the second button, 1.
                SaveToNewLocation,
                QuitAnyway,
                DontQuit
            };
            dialogs.beep();
            Dialogs::Alert alert;
            alert.style = Dialogs::AlertStyle::Critical;
            alert.title = tr("List of birthdays could not be saved");
            alert.message = tr("Maybe the file is locked or the volume it is stored on is "
                               "write-protected. If you quit now all changes will be lost.");
            alert.buttons = {{tr("Save to new location"), Dialogs::ButtonRole::Default},
                             {tr("Quit anyway"), Dialogs::ButtonRole::Destructive},
                             {tr("Don't Quit"), Dialogs::ButtonRole::Cancel}};
            const int answer = dialogs.runAlert(alert);
            // A cancelled save panel cancels the quitting too, instead of losing the changes.
            if (answer == SaveToNewLocation) {
                if (!saveToNewLocationLoop())
                    return false;
            } else if (answer != QuitAnyway) {
                // Not only "Don't Quit" ends here but any answer that is neither of the other two,
                // so an unexpected one keeps the program and its list alive.
                return false;
            } else {
                keepLastResortCopy();
            }
        }
    } else if (!store.eventsInStoreLocation(ListFileLocation).isEmpty()) {
        // Asked even when nothing changed: without a file these birthdays are nowhere else.
        ensureDefaultFolder();
        if (!store.alertUnsavedListAndSave())
            return false;
    }
    terminate();
    return true;
}

// Saves through a save panel until it works; false (with "BirthdayListAlias" as it was) when
// the user cancels the panel.
bool MainController::saveToNewLocationLoop()
{
    // The old value is kept with whether there was one at all: a cancel must then remove the key,
    // not store an invalid value under it.
    SettingsStore& settings = m_application.settings();
    const bool hadAlias = settings.hasStoredValue(Keys::BirthdayListAlias);
    const QVariant alias = settings.objectForKey(Keys::BirthdayListAlias);
    QMEvents& store = m_application.events();
    ensureDefaultFolder();
    for (;;) {
        // Emptied in every round, not just the first, so that a retry starts without a location as
        // well.
        settings.setObject(QByteArray(), Keys::BirthdayListAlias);
        const int saved = store.saveToDefaultLocation(this, false);
        if (saved == 1)
            return true;
        // -1 is the cancelled panel. Results other than 1 and -1 are failures, reported below
        // before the panel comes again.
        if (saved == -1) {
            if (hadAlias)
                settings.setObject(alias, Keys::BirthdayListAlias);
            else
                settings.removeObject(Keys::BirthdayListAlias);
            return false;
        }
        reportSaveFailure();
    }
}

// The answer is ignored, as the loop goes on in any case; the way out of it is the panel's cancel.
void MainController::reportSaveFailure()
{
    m_application.dialogs().beep();
    Dialogs::Alert alert;
    alert.style = Dialogs::AlertStyle::Critical;
    alert.title = tr("File could not be saved");
    alert.message = tr("An unknown error occured. The birthday list could not be saved.");
    m_application.dialogs().runAlert(alert);
}

// Passes true to the save where the asking path passes false. A failed save brings no alert and
// does not stop the end, it only leads to the last resort copy.
void MainController::terminateWithoutAsking()
{
    if (m_terminated)
        return;
    m_windows->endEditing();
    QMEvents& store = m_application.events();
    if (store.saveToDefaultLocation(this, true) != 1)
        keepLastResortCopy();
    terminate();
}

// Does the work of terminate() by itself because nothing here may touch m_windows: an open edit is
// not ended first, and the dock icon is not restored.
void MainController::terminateWithoutDisplay()
{
    if (m_terminated)
        return;
    qCWarning(lcApp) << "MainController::terminateWithoutDisplay: The program ends without its "
                        "display; the list is saved as it is";
    if (m_application.events().saveToDefaultLocation(this, true) != 1)
        keepLastResortCopy();
    m_dayWatch->stop();
    SettingsStore& settings = m_application.settings();
    settings.setDate(Clock::now(), Keys::LastLaunch);
    settings.synchronize();
    m_terminated = true;
}

// With a list file, a copy is made only of unsaved changes; without one, whenever there are
// birthdays in the list. An unchanged list that has its file needs none.
void MainController::keepLastResortCopy()
{
    QMEvents& store = m_application.events();
    const std::optional<QString> list = birthdayFilePathFromBookmarkDataInDefaults();
    // Without a file the birthdays are nowhere else, changed or not.
    if ((list && !store.dirty()) || store.eventsInStoreLocation(ListFileLocation).isEmpty())
        return;
    const QString copy = store.saveLastResortCopy(list.value_or(QString()));
    if (copy.isEmpty())
        qCWarning(lcApp) << "MainController: The list of birthdays could not be saved, nor a "
                            "copy of it kept; its changes are lost";
}

// Called once the fate of the list is settled, since nothing is saved here but the settings.
// LastLaunch gets the time of this end. Setting m_terminated makes the other ways of quitting
// return early.
void MainController::terminate()
{
    m_dayWatch->stop();
    m_windows->restoreDockIcon();
    SettingsStore& settings = m_application.settings();
    settings.setDate(Clock::now(), Keys::LastLaunch);
    if (!settings.synchronize())
        qCWarning(lcApp).noquote()
            << QStringLiteral("MainController::terminate: Could not write the "
                              "settings to '%1'")
                   .arg(settings.fileName());
    m_terminated = true;
}
