// The event store's list-file operations: reading, writing, saving to the current file, and
// the question about an unsaved list.

#include "model/birthday.h"
#include "platform/atomicfile.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/filereading.h"
#include "platform/logging.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"
#include "store/birthdaylistlocation.h"
#include "store/listfilecoding.h"
#include "store/qmevents.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// lstat looks at the name itself, not at what a link points to, so a dangling symbolic link counts
// as existing. That is what the name searches below need: such a name is taken even though nothing
// can be opened through it. An empty path counts as absent.
bool existsAtAll(const QString& path)
{
    struct stat st
    {
    };
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Unlike existsAtAll, this follows links: a link to an ordinary file is regular, and a dangling
// link is not, because stat fails on it.
bool isRegularFile(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A name beside the file, not yet taken: Quillmere.birthdays.unreadable-20240314-093000.
QString backupPathFor(const QString& path)
{
    const QString stamp =
        Clock::now().toTimeZone(Clock::localTimeZone()).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path + QStringLiteral(".unreadable-") + stamp;
    QString candidate = base;
    // The stamp only resolves to seconds, so a second backup within the same second finds its name
    // taken and gets "-2" appended, the next one "-3". Names held by dangling links are skipped
    // too.
    for (int n = 2; existsAtAll(candidate); ++n)
        candidate = base + QStringLiteral("-%1").arg(n);
    return candidate;
}

// What the user is told about a file that was read but not understood; the domain and the
// code stay those of the failure, which callers and the format update rely on.
QString unreadableDescription(const QString& path, const QByteArray& data)
{
    const QString name = QFileInfo(path).fileName();
    if (data.isEmpty())
        return QMEvents::tr("“%1” is empty.").arg(name);
    // A keyed archive of a list of records we do not know: a later version's list.
    QMError keyed;
    // The bytes are decoded a second time just to look at the failure's detail, which is matched
    // by its opening words; rewording that text in the decoder would turn this message into the
    // general one below. Data that decodes well but whose root is not a list also ends at the
    // general message.
    if (!ListFileCoding::decodeKeyed(data, &keyed) &&
        keyed.detail.startsWith(QLatin1String("value of class")))
        return QMEvents::tr("“%1” was written by a newer version of Quillmere.").arg(name);
    return QMEvents::tr("“%1” is not a birthday list (damaged, or another kind of file).")
        .arg(name);
}

// A copy that is complete or not there at all.
bool copyWhole(const QString& from, const QString& to)
{
    // The whole file passes through memory, so one that readRegularFile refuses, for instance
    // under ListFileLimit, is not copied and the result is false. The caller needs only success or
    // failure, so the reason is dropped.
    QMError readError;
    const auto data = FileReading::readRegularFile(from, FileReading::ListFileLimit, &readError);
    return data && AtomicFile::writeFile(to, *data, nullptr);
}

// Turns the errno of a failed write into an error the user can act on. Any number not listed here,
// including the 0 that callers start with, ends in the last case, where the system's reason
// becomes part of the message itself.
QMError writeError(int errorNumber, const QString& why)
{
    // A file larger than the limit set for the process fails as a full disk would.
    if (errorNumber == ENOSPC || errorNumber == EDQUOT || errorNumber == EFBIG)
        return QMError(ErrorDomain::Cocoa, CocoaError::FileWriteOutOfSpace,
                       QMEvents::tr("The birthday list could not be saved because the disk is "
                                    "full."),
                       why);
    if (errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS)
        return QMError(ErrorDomain::Cocoa, CocoaError::FileWriteNoPermission,
                       QMEvents::tr("The birthday list could not be saved because you don’t "
                                    "have permission to write there."),
                       why);
    return QMError(ErrorDomain::Cocoa, CocoaError::FileWriteUnknown,
                   QMEvents::tr("The birthday list could not be saved: %1").arg(why), why);
}

} // namespace

// Makes different spellings of one file compare equal, including paths through symbolic links. A
// canonical path exists only for a file that exists; for a missing file or a dangling link the
// absolute path is merely tidied as text, so "/a/b/../c" becomes "/a/c".
QString QMEvents::fileKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The store's events are left alone until the file has been read, decoded and found to hold a
// list, so a failed open keeps the current list, its dirty flag and its stamp. Every failure
// leaves through the failed lambda, which marks the file for protectUnreadableFile.
bool QMEvents::openFilename(const QString& path, bool usingDeprecatedUnarchiver, QMError* error)
{
    auto failed = [&](QMError e) {
        // A file that is there but could not be read must survive the next save to it.
        if (existsAtAll(path))
            m_unreadableFiles.insert(fileKey(path));
        setError(error, std::move(e));
        return false;
    };

    QMError readError;
    // Taken before the bytes are read: an identity taken afterwards could belong to a file that
    // had meanwhile replaced the one read.
    const std::optional<ListFileStamp::Identity> before = ListFileStamp::identityOf(path);
    auto data = FileReading::readRegularFile(path, FileReading::ListFileLimit, &readError);
    if (!data) {
        qCWarning(lcStore).noquote()
            << QStringLiteral("QMEvents::openFilename: Failed to load data for events from '%1', "
                              "error: %2")
                   .arg(path, readError.toString());
        return failed(readError);
    }

    // Only the description shown to the user is replaced. The lambda reads the file's bytes by
    // reference, so it must not be called once data has been reset below.
    auto notUnderstood = [&](QMError e) {
        e.localizedDescription = unreadableDescription(path, *data);
        return failed(std::move(e));
    };
    std::optional<ListFileCoding::Decoded> decoded;
    // The older decoder gives its reason as plain text, which goes to the log only; the caller
    // gets the fixed OlderFormUnreadable code. The keyed decoder's own error is passed on instead.
    if (usingDeprecatedUnarchiver) {
        QString reason;
        decoded = ListFileCoding::decodeOlderForm(*data, &reason);
        if (!decoded) {
            qCWarning(lcStore).noquote()
                << QStringLiteral("QMEvents::openFilename: Failed to unarchive events from '%1' "
                                  "using NSUnarchiver")
                       .arg(path);
            qCWarning(lcStore).noquote()
                << QStringLiteral("QMEvents::openFilename: older form: %1").arg(reason);
            return notUnderstood(
                QMError::bare(ErrorDomain::Events, EventsError::OlderFormUnreadable));
        }
    } else {
        QMError decodeError;
        decoded = ListFileCoding::decodeKeyed(*data, &decodeError);
        if (!decoded) {
            qCWarning(lcStore).noquote()
                << QStringLiteral("QMEvents::openFilename: Failed to unarchive events from '%1' "
                                  "using NSKeyedUnarchiver: %2")
                       .arg(path, decodeError.toString());
            return notUnderstood(decodeError);
        }
    }
    if (!decoded->rootIsList) {
        qCWarning(lcStore).noquote()
            << QStringLiteral("QMEvents::openFilename: Unarchived events from '%1' are not of "
                              "class NSArray")
                   .arg(path);
        return notUnderstood(QMError::bare(ErrorDomain::Events, EventsError::RootIsNotList));
    }
    // The file's bytes are done with before the address book is read.
    ListFileStamp stamp =
        ListFileStamp::of(path, *data, before,
                          m_hashesListFile ? ListFileStamp::Contents::Hashed
                                           : ListFileStamp::Contents::IdentityOnly);
    data.reset();

    QMEventList events;
    events.reserve(decoded->birthdays.size());
    for (const auto& b : std::as_const(decoded->birthdays))
        events.append(b);
    decoded.reset();
    // The list's events go in first and the address book's are added to them. The dirty flag is
    // cleared after both steps, so a list just loaded counts as saved whatever those steps did to
    // the flag.
    setEvents(events);
    if (!m_settings.boolForKey(Keys::IgnoreAddressBook))
        addBirthdaysFromAddressBookSilent();
    setDirty(false);
    // A good read lifts the mark left by an earlier failed one, so the next save makes no backup
    // of this file.
    m_unreadableFiles.remove(fileKey(path));
    m_listFileStamp = std::move(stamp);
    // Posted last, so that observers already find the new events, the cleared flag and the new
    // stamp in place.
    m_notifications.post(Notifications::BirthdayChanged, this,
                         {{Notifications::IsDueToLoadingFileKey, true}});
    return true;
}

// Called by saveFilename just before it writes. True means the write may go ahead, either because
// the file carries no mark or because its content is now kept under another name; false means the
// path must not be written.
bool QMEvents::protectUnreadableFile(const QString& path)
{
    const QString key = fileKey(path);
    if (!m_unreadableFiles.contains(key))
        return true;
    // Nothing to keep, or nothing a save could replace (a save onto a folder fails by itself).
    if (!existsAtAll(path) || isDirectory(path)) {
        // A file that has vanished loses its mark, so a file appearing there later is not taken
        // for the unreadable one. A folder keeps its mark.
        if (!existsAtAll(path))
            m_unreadableFiles.remove(key);
        return true;
    }
    const QString backup = backupPathFor(path);
    // A second name (or else a copy) leaves the file in place should the save fail, and a
    // second name needs no room on a full disk; a pipe or a device is never read, only moved
    // aside.
    const bool regular = isRegularFile(path);
    // The order of tests matters: regular is checked first so that a pipe is never opened, and the
    // copy is made only when linking fails, as on file systems without hard links.
    // AT_SYMLINK_FOLLOW gives the second name to the file behind a link; without it the backup
    // could be just another name for the link.
    bool kept =
        regular && (::linkat(AT_FDCWD, QFile::encodeName(path).constData(), AT_FDCWD,
                             QFile::encodeName(backup).constData(), AT_SYMLINK_FOLLOW) == 0 ||
                    copyWhole(path, backup));
    // Reached by pipes, devices and dangling links. A regular file that could be neither linked
    // nor copied is not moved, so it stays where it was and the save is refused.
    if (!kept && !regular)
        kept = QFile::rename(path, backup);
    if (!kept) {
        qCWarning(lcStore).noquote()
            << QStringLiteral("QMEvents::saveFilename: Could not keep the unreadable list file "
                              "'%1' as '%2'; it is not overwritten")
                   .arg(path, backup);
        return false;
    }
    // Cleared as soon as the backup exists, even if the write that follows fails, so a repeated
    // save does not pile up further backups. When keeping fails the mark stays, and the next save
    // tries again.
    m_unreadableFiles.remove(key);
    qCWarning(lcStore).noquote()
        << QStringLiteral("QMEvents::saveFilename: Kept the unreadable list file '%1' as '%2' "
                          "before saving over it")
               .arg(path, backup);
    Dialogs::Alert alert;
    alert.style = Dialogs::AlertStyle::Informational;
    alert.title = tr("Unreadable birthday list file kept");
    alert.message = tr("The birthday list file “%1” could not be read. Before the current list "
                       "of birthdays is saved in its place, the unreadable file has been kept "
                       "unchanged as “%2”.")
                        .arg(QFileInfo(path).fileName(), QFileInfo(backup).fileName());
    dialogs().runAlert(alert);
    return true;
}

// Collects only the events stored in the list file, so those from other locations are not written.
// It is all or nothing: one event that is not a Birthday gives nullopt, because leaving it out
// would silently lose a record from the saved list.
std::optional<QByteArray> QMEvents::encodedListFile() const
{
    ListFileCoding::BirthdayList birthdays;
    for (const QMEventPtr& e : eventsInStoreLocation(ListFileLocation)) {
        auto birthday = std::dynamic_pointer_cast<Birthday>(e);
        if (!birthday) {
            qCWarning(lcStore).noquote()
                << QStringLiteral("QMEvents::saveFilename: Failed to archive events: %1")
                       .arg(QStringLiteral("an event of the list file is not a Birthday record"));
            return std::nullopt;
        }
        birthdays.append(std::move(birthday));
    }
    QByteArray data = ListFileCoding::encode(birthdays);
    // An empty result counts as a failure; written out, it would replace the list with a file of
    // no bytes.
    if (data.isEmpty()) {
        qCWarning(lcStore).noquote()
            << QStringLiteral("QMEvents::saveFilename: Failed to archive events: %1")
                   .arg(QStringLiteral("the archive is empty"));
        return std::nullopt;
    }
    return data;
}

// True only for the file the stamp was taken from. Saving to a different path, or with no stamp
// yet, is never a conflict, and any comparison result other than Changed lets the save go on.
bool QMEvents::changedSinceRead(const QString& path) const
{
    return m_listFileStamp && fileKey(m_listFileStamp->path) == fileKey(path) &&
           m_listFileStamp->compare() == ListFileStamp::Disk::Changed;
}

// Writes the current list beside the file and returns the new path, or an empty string on failure.
// The dirty flag and the stamp are left alone, so the list still counts as unsaved and the
// conflict with the original file remains.
QString QMEvents::saveConflictCopy(const QString& path, QMError* error)
{
    const std::optional<QByteArray> data = encodedListFile();
    if (!data)
        return {};
    const QString stamp =
        Clock::now().toTimeZone(Clock::localTimeZone()).toString(QStringLiteral("yyyy-MM-dd HH.mm"));
    // The bracket stays open so that a counter can go inside it: "Quillmere.birthdays (conflict
    // 2024-03-14 09.30)" is followed, within the same minute, by "Quillmere.birthdays (conflict
    // 2024-03-14 09.30 2)".
    const QString base = path + QStringLiteral(" (conflict %1").arg(stamp);
    QString copy = base + u')';
    for (int n = 2; existsAtAll(copy); ++n)
        copy = base + QStringLiteral(" %1)").arg(n);
    QString why;
    int errorNumber = 0;
    if (!AtomicFile::writeFile(copy, *data, &why, &errorNumber)) {
        qCWarning(lcStore).noquote()
            << QStringLiteral("QMEvents::saveConflictCopy: Failed to save '%1': %2").arg(copy, why);
        setError(error, writeError(errorNumber, why));
        return {};
    }
    return copy;
}

// "/lists/Family.birthdays" becomes "/lists/Family unsaved.birthdays". The ending is removed only
// when it matches exactly, in lower case; any other name is kept whole before " unsaved.birthdays"
// is added.
QString QMEvents::lastResortPath(const QString& listPath)
{
    const QFileInfo info(listPath);
    QString base = info.fileName();
    if (base.endsWith(QLatin1String(".birthdays")))
        base.chop(int(qstrlen(".birthdays")));
    return info.absolutePath() + u'/' + base + QStringLiteral(" unsaved.birthdays");
}

// Tries the list's own folder first, then the default one, which may still be writable when the
// first is not. The first copy that succeeds ends the search, and an empty string means none did.
// The names are fixed, so a new copy replaces an earlier one instead of adding to it.
QString QMEvents::saveLastResortCopy(const QString& listPath)
{
    const std::optional<QByteArray> data = encodedListFile();
    if (!data)
        return {};
    QStringList candidates;
    if (!listPath.isEmpty())
        candidates << lastResortPath(listPath);
    candidates << lastResortPath(BirthdayListLocation::defaultPath());
    for (const QString& copy : std::as_const(candidates)) {
        // The result is not looked at: if the folder cannot be made, the write below fails and
        // logs the reason.
        QDir().mkpath(QFileInfo(copy).absolutePath());
        QString why;
        if (AtomicFile::writeFile(copy, *data, &why)) {
            qCWarning(lcStore).noquote()
                << QStringLiteral("QMEvents::saveLastResortCopy: The list could not be saved; "
                                  "its birthdays are kept in '%1'")
                       .arg(copy);
            return copy;
        }
        qCWarning(lcStore).noquote()
            << QStringLiteral("QMEvents::saveLastResortCopy: Failed to save '%1': %2")
                   .arg(copy, why);
    }
    return {};
}

// The order of steps matters. Encoding comes first, so a list that cannot be encoded touches
// nothing on disk. The conflict check comes before the backup, so a file changed elsewhere is
// neither renamed nor announced as unreadable. Only then is the file written and its stamp
// renewed.
bool QMEvents::saveFilename(const QString& path, QMError* error)
{
    const std::optional<QByteArray> encoded = encodedListFile();
    if (!encoded)
        return false;
    const QByteArray& data = *encoded;
    // Another machine's version is never overwritten; what becomes of ours is asked.
    if (changedSinceRead(path)) {
        qCWarning(lcStore).noquote()
            << QStringLiteral("QMEvents::saveFilename: '%1' changed on disk since it was read; "
                              "not overwritten")
                   .arg(path);
        // The handler's answer becomes the result of the save. If it returns true,
        // saveToDefaultLocation clears the dirty flag and stores a bookmark for this path, just as
        // after an ordinary write.
        if (m_conflictHandler)
            return m_conflictHandler(path);
        setError(error, QMError(ErrorDomain::Events, EventsError::ChangedOnDisk,
                                tr("The birthday list “%1” was changed elsewhere since it was "
                                   "read; it has not been overwritten.")
                                    .arg(QFileInfo(path).fileName())));
        return false;
    }
    auto writeFailed = [&](const QString& why) {
        qCWarning(lcStore).noquote()
            << QStringLiteral("QMEvents::saveFilename: Failed to save archived events to '%1': %2")
                   .arg(path, why);
        return false;
    };
    if (!protectUnreadableFile(path))
        return writeFailed(QStringLiteral("the file there could not be read and could not be "
                                          "kept aside"));
    // Written beside the file, synced and renamed over it: a full disk or a kill leaves the old
    // file as it was.
    QString why;
    int errorNumber = 0;
    if (!AtomicFile::writeFile(path, data, &why, &errorNumber)) {
        setError(error, writeError(errorNumber, why));
        return writeFailed(why);
    }
    // A copy elsewhere leaves the current file's stamp as it was.
    if (!m_listFileStamp || fileKey(m_listFileStamp->path) == fileKey(path))
        m_listFileStamp = ListFileStamp::of(path, data);
    return true;
}

// Returns 1 when the list is saved or had no changes, 0 when saving failed, and -1 when the user
// cancelled the save panel. alertUnsavedListAndSave depends on the difference between the last
// two.
int QMEvents::saveToDefaultLocation(QObject*, bool silent)
{
    if (!m_dirty)
        return 1;
    QMError resolveError;
    auto path = BirthdayListLocation::pathFromBookmarkData(
        m_settings.dataForKey(Keys::BirthdayListAlias), &resolveError);
    if (!path) {
        qCWarning(lcStore).noquote()
            << QStringLiteral(
                   "QMEvents::saveToDefaultLocation: Could not resolve bookmark data: %1")
                   .arg(resolveError.toString());
        // A silent save must not open the panel, so an unresolved location is simply a failure and
        // the list stays dirty.
        if (silent)
            return 0;
        const Dialogs::PanelResult chosen = dialogs().runSavePanel(
            tr("Save Birthday List"), QFileInfo(BirthdayListLocation::defaultPath()).absolutePath(),
            BirthdayListLocation::ProposedFileName, {tr("Birthday lists (*.birthdays)")});
        if (!chosen.accepted)
            return -1;
        if (chosen.path.isEmpty())
            return 0;
        path = chosen.path;
    }
    if (!saveFilename(*path))
        return 0;
    setDirty(false);
    QMError bookmarkError;
    // Made after the write, so it describes the file now in place, and on every save, so a path
    // chosen in the panel is remembered. If it fails, the result is still 1, since the birthdays
    // are on disk; the setting keeps its former value.
    if (const auto bookmark = BirthdayListLocation::bookmarkDataForPath(*path, &bookmarkError)) {
        m_settings.setObject(*bookmark, Keys::BirthdayListAlias);
    } else {
        qCWarning(lcStore).noquote()
            << QStringLiteral("QMEvents::saveToDefaultLocation: Could not create bookmark data for "
                              "path '%1': %2")
                   .arg(*path, bookmarkError.toString());
    }
    return 1;
}

// True tells the caller it may go on, because the list was saved or the user gave up the changes;
// false means stop. Choosing not to save leaves the dirty flag set.
bool QMEvents::alertUnsavedListAndSave()
{
    // The answer is compared with these values, so they must stay in the same order as the buttons
    // added below: 0 is Save, 1 Don't Save, 2 Cancel.
    enum
    {
        Save,
        DontSave,
        Cancel
    };
    Dialogs::Alert alert;
    alert.title = tr("List of birthdays not saved");
    alert.message = tr("Should the current list of birthdays be saved?");
    alert.buttons = {{tr("Save"), Dialogs::ButtonRole::Default},
                     {tr("Don't Save"), Dialogs::ButtonRole::Destructive},
                     {tr("Cancel"), Dialogs::ButtonRole::Cancel}};
    const int answer = dialogs().runAlert(alert);
    if (answer == DontSave)
        return true;
    // Any answer other than the first two counts as Cancel, so an unexpected value never discards
    // the list.
    if (answer != Save)
        return false;
    const int saved = saveToDefaultLocation(this, false);
    if (saved == 1)
        return true;
    // The user closed the save panel on purpose, so no error is shown; only a result of 0 leads to
    // the alert below.
    if (saved == -1)
        return false;
    dialogs().beep();
    Dialogs::Alert failure;
    failure.style = Dialogs::AlertStyle::Critical;
    failure.title = tr("File could not be saved");
    failure.message = tr("An unknown error occured. The birthday list could not be saved.");
    dialogs().runAlert(failure);
    return false;
}
