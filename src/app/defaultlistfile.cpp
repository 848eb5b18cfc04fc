// The main controller's current list file: which file it is, opening it, and the conversion of
// a file of the older form (with the offer of a backup copy beside it).

#include "app/appwindows.h"
#include "app/maincontroller.h"
#include "platform/clock.h"
#include "desktop/desktoplauncher.h"
#include "platform/dialogs.h"
#include "platform/logging.h"
#include "platform/notificationcenter.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"
#include "store/birthdaylistlocation.h"
#include "store/qmevents.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

// Two cases give nothing: no bookmark is stored, or the stored one cannot be resolved, which is
// also logged. Callers need not tell them apart: openDefaultListFile() then turns to the default
// path, and offerLastResortCopy() looks only beside the default path.
std::optional<QString> MainController::birthdayFilePathFromBookmarkDataInDefaults()
{
    const QByteArray bookmark = m_application.settings().dataForKey(Keys::BirthdayListAlias);
    if (bookmark.isEmpty())
        return std::nullopt;
    QMError error;
    auto path = BirthdayListLocation::pathFromBookmarkData(bookmark, &error);
    if (!path)
        qCWarning(lcApp).noquote()
            << QStringLiteral("%1: Could not resolve bookmark data: %2")
                   .arg(QLatin1String("MainController::birthdayFilePathFromBookmarkDataInDefaults"),
                        error.toString());
    return path;
}

// The setting is replaced only once the new bookmark has been made. When that fails, the setting
// keeps the value it had.
void MainController::storeBookmarkDataInDefaultsForBirthdayFileAtPath(const QString& path)
{
    QMError error;
    const auto bookmark = BirthdayListLocation::bookmarkDataForPath(path, &error);
    if (!bookmark) {
        qCWarning(lcApp).noquote()
            << QStringLiteral("%1: Could not create bookmark data for path '%2': %3")
                   .arg(QLatin1String(
                            "MainController::storeBookmarkDataInDefaultsForBirthdayFileAtPath"),
                        path, error.toString());
        return;
    }
    m_application.settings().setObject(*bookmark, Keys::BirthdayListAlias);
}

// The bookmark decides which file is opened; the default path counts only when there is no usable
// bookmark. Listeners hear BirthdayFileChanged after a successful opening, and also when there is
// neither a usable bookmark nor a file at the default path.
void MainController::openDefaultListFile()
{
    QMEvents& store = m_application.events();
    auto& center = m_application.notifications();
    QString path;
    if (const auto fromBookmark = birthdayFilePathFromBookmarkDataInDefaults()) {
        path = *fromBookmark;
    } else {
        path = BirthdayListLocation::defaultPath();
        if (!QFileInfo::exists(path)) {
            center.post(Notifications::BirthdayFileChanged, this);
            // With no file to open, the list window comes up only when the store is empty too;
            // birthdays already in the store are reason enough not to raise it.
            if (store.count() == 0)
                showAllBirthdays();
        }
    }
    // Reached with a missing file from either branch: a bookmark may still resolve to a path where
    // nothing stands. The stored bookmark is left as it is.
    if (!QFileInfo::exists(path))
        return;
    // This gives a list found at the default path its first bookmark, and renews one that was just
    // resolved. It happens before the opening, so the bookmark stays even if the file then cannot
    // be read.
    storeBookmarkDataInDefaultsForBirthdayFileAtPath(path);

    QMError error;
    // The first try expects the current form. Only a CoderReadCorrupt error leads to the second
    // try, which accepts the older form; any other error goes straight to the warning.
    bool opened = store.openFilename(path, false, &error);
    if (!opened && error.is(ErrorDomain::Cocoa, CocoaError::CoderReadCorrupt)) {
        // Cleared so that the warning below reports the second try and not the first.
        error = {};
        opened = store.openFilename(path, true, &error);
        if (opened)
            // After the current work is done: at start-up the announcement comes first.
            QTimer::singleShot(0, this,
                               [this, path] { notifyUserOfFileFormatUpdateForFile(path); });
    }
    if (!opened) {
        qCWarning(lcApp).noquote()
            << QStringLiteral("%1: Could not open file. Last error: %2")
                   .arg(QLatin1String("MainController::openDefaultListFile"), error.toString());
        return;
    }
    // For a file of the older form this is posted before the queued question runs, so listeners
    // see the list while the file on disk is still unconverted.
    center.post(Notifications::BirthdayFileChanged, this);
}

// The only refusal comes from the question about unsaved changes: when alertUnsavedListAndSave()
// answers false, the bookmark and the current list stay as they were.
bool MainController::applicationOpenFile(const QString& path)
{
    // An edit still open belongs to the list that is about to be left.
    m_windows->endEditing();
    QMEvents& store = m_application.events();
    // Asked after endEditing(), so that a change made by ending the edit is counted.
    if (store.dirty()) {
        ensureDefaultFolder();
        if (!store.alertUnsavedListAndSave())
            return false;
    }
    // The path travels through the settings: openDefaultListFile() takes no argument and reads
    // back the bookmark stored here, so these two calls must keep their order.
    storeBookmarkDataInDefaultsForBirthdayFileAtPath(path);
    openDefaultListFile();
    showAllBirthdays();
    validateMenuItems();
    return true;
}

// The whole file name is kept, extension included: "family.birthdays" on 3 May 2024 gives
// "family.birthdays backup 2024-05-03.birthdays", and if that is taken, "family.birthdays backup
// 2024-05-03 2.birthdays", then 3 and so on.
QString MainController::backupPathFor(const QString& path)
{
    const QFileInfo info(path);
    const QString stamp =
        Clock::now().toTimeZone(Clock::localTimeZone()).date().toString(Qt::ISODate);
    const QString base =
        info.absolutePath() + u'/' + info.fileName() + QStringLiteral(" backup ") + stamp;
    QString candidate = base + QStringLiteral(".birthdays");
    // exists() follows links and is false for a link whose target is gone, so links are checked
    // separately; otherwise such a name would count as free.
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = base + QStringLiteral(" %1.birthdays").arg(n);
    return candidate;
}

// The list is already in memory when this runs. Saving it under the same path is what converts the
// file, so a backup has to be taken before saveFilename() replaces the old contents.
void MainController::notifyUserOfFileFormatUpdateForFile(const QString& path)
{
    // The values are the positions of the buttons in alert.buttons, which the answer is compared
    // with; change both together.
    enum
    {
        MakeBackup,
        ContinueWithoutBackup
    };
    Dialogs::Alert alert;
    alert.style = Dialogs::AlertStyle::Informational;
    alert.title = tr("Birthday List File Needs Update");
    alert.message =
        tr("The birthday list file format has changed in this version of Quillmere. Your current "
           "birthday list file will be automatically updated to the new format now.\n\nPlease do "
           "not run older versions of Quillmere anymore, because they would permanently delete "
           "the contents of your birthday list file.\n\nDo you want to make a backup copy of "
           "your current birthday list file before continuing?");
    alert.buttons = {{tr("Make Backup Copy and Continue"), Dialogs::ButtonRole::Default},
                     {tr("Continue Without Backup"), Dialogs::ButtonRole::Cancel}};
    if (m_application.dialogs().runAlert(alert) == MakeBackup)
        backUpAndConvert(path);
    else
        m_application.events().saveFilename(path);
}

namespace {
// The file manager shows the file; without one, the folder is opened.
void reveal(DesktopLauncher& desktop, const QString& path)
{
    if (!desktop.showItems({QUrl::fromLocalFile(path)}))
        desktop.openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}
} // namespace

// QFile::copy() fails when the target exists instead of overwriting it. The error text is written
// only on failure, and the pointer must not be null.
bool MainController::copyFile(const QString& from, const QString& to, QString* error)
{
    QFile source(from);
    if (source.copy(to))
        return true;
    *error = source.errorString();
    return false;
}

void MainController::backUpAndConvert(const QString& path)
{
    QString copy = backupPathFor(path);
    QString error;
    // A copy never replaces a file: a name taken meanwhile is only a reason to try the next.
    bool copied = m_copyFile(path, copy, &error);
    // Another try makes sense only if a file now stands at the chosen name, taken after
    // backupPathFor() looked. Any other failure ends the loop at once; at most four copies are
    // attempted in all.
    for (int attempt = 0; !copied && attempt < 3 && QFileInfo::exists(copy); ++attempt) {
        copy = backupPathFor(path);
        copied = m_copyFile(path, copy, &error);
    }
    if (copied) {
        reveal(m_application.launcher(), copy);
        m_application.events().saveFilename(path);
        return;
    }
    qCWarning(lcApp).noquote()
        << QStringLiteral("%1: Error duplicating birthday list file: %2")
               .arg(QLatin1String("MainController::notifyUserOfFileFormatUpdateForFile"), error);
    enum
    {
        QuitAndShow,
        ContinueWithoutBackup
    };
    Dialogs::Alert alert;
    alert.style = Dialogs::AlertStyle::Critical;
    alert.title = tr("Could Not Make Backup Copy");
    alert.message = tr("There was an error while trying to make a backup copy of your birthday "
                       "list file. Do you want to quit Quillmere now in order to manually make a "
                       "backup?\n\nIf you continue, your birthday list file will be updated "
                       "without making a backup.");
    alert.buttons = {
        {tr("Quit and Show Birthday List File in the File Manager"), Dialogs::ButtonRole::Default},
        {tr("Continue Without Backup"), Dialogs::ButtonRole::Cancel}};
    if (m_application.dialogs().runAlert(alert) == QuitAndShow) {
        // There is no copy to show here, so the original is shown, and the converting save below
        // is skipped.
        reveal(m_application.launcher(), path);
        quit();
        return;
    }
    m_application.events().saveFilename(path);
}

// Looks for a copy belonging to the bookmarked list first, then for one belonging to the default
// list. At most one question is asked per call: the loop returns after the first copy it finds.
void MainController::offerLastResortCopy()
{
    QStringList candidates;
    if (const std::optional<QString> list = birthdayFilePathFromBookmarkDataInDefaults())
        candidates << QMEvents::lastResortPath(*list);
    const QString beside = QMEvents::lastResortPath(BirthdayListLocation::defaultPath());
    // When the bookmark points to the default list, both paths are the same and must not be tried
    // twice.
    if (!candidates.contains(beside))
        candidates << beside;
    for (const QString& copy : std::as_const(candidates)) {
        if (!QFileInfo(copy).isFile())
            continue;
        enum
        {
            Open,
            Later,
            Delete
        };
        Dialogs::Alert alert;
        alert.style = Dialogs::AlertStyle::Warning;
        alert.title = tr("Birthdays kept from the last time");
        alert.message = tr("When Quillmere last ended, the list of birthdays could not be saved; "
                           "its birthdays were kept in “%1”. Open that list to save them where "
                           "you want them.")
                            .arg(QFileInfo(copy).fileName());
        alert.buttons = {{tr("Open"), Dialogs::ButtonRole::Default},
                         {tr("Later"), Dialogs::ButtonRole::Cancel},
                         {tr("Delete"), Dialogs::ButtonRole::Destructive}};
        // Open makes the copy the current list, bookmark included. Later leaves the copy where it
        // is, so the next call finds it and asks again.
        const int answer = m_application.dialogs().runAlert(alert);
        if (answer == Open)
            applicationOpenFile(copy);
        else if (answer == Delete)
            QFile::remove(copy);
        return;
    }
}
