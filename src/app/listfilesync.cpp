/*
 * Compares the store's stamp of the list file with the disk and then waits, reloads or asks the
 * user. Two paths lead in: the watcher's settled signal runs check, and the store calls
 * resolveConflict through the handler set in the constructor. Both can end in reload, which opens
 * the file in the store. m_asking is set from the question until its outcome is carried out, so
 * that neither path starts a second one meanwhile.
 */
#include "app/listfilesync.h"

#include "platform/dialogs.h"
#include "platform/logging.h"
#include "store/listfilecoding.h"
#include "store/qmevents.h"

#include <QFileInfo>

namespace {

// Relative paths count from the working directory: in /data, "a.birthdays" equals
// "/data/a.birthdays". Symbolic links are not resolved, so a link and its target count as
// different files.
bool sameFile(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// A sync program writing the file in place, or one of ours caught half-way, leaves bytes that
// are no list yet: they are waited for, never read as an empty list.
bool isWholeList(const QByteArray& bytes)
{
    QMError error;
    QString reason;
    return ListFileCoding::decodeKeyed(bytes, &error) ||
           ListFileCoding::decodeOlderForm(bytes, &reason);
}

} // namespace

ListFileSync::ListFileSync(QMEvents& store, Dialogs& dialogs, QObject* parent)
    : QObject(parent), m_store(store), m_dialogs(dialogs)
{
    connect(&m_watcher, &ListFileWatcher::settled, this, &ListFileSync::check);
    m_store.setConflictHandler([this](const QString& path) { return resolveConflict(path); });
}

ListFileSync::~ListFileSync()
{
    // The handler captures this, and the store may live on, so it is taken out here.
    m_store.setConflictHandler({});
}

void ListFileSync::setPath(const QString& path)
{
    m_watcher.setPath(path);
}

void ListFileSync::check()
{
    const QString path = m_watcher.path();
    const std::optional<ListFileStamp>& stamp = m_store.listFileStamp();
    // Without a stamp for this very file there is nothing to compare. A report that arrives during
    // the question is dropped; the reload after a resolved conflict reads the file as it is by
    // then.
    if (path.isEmpty() || m_asking || !stamp || !sameFile(stamp->path, path))
        return;
    QByteArray bytes;
    switch (stamp->compare(&bytes)) {
    case ListFileStamp::Disk::Same:
        return;
    case ListFileStamp::Disk::Missing:
    case ListFileStamp::Disk::Unreadable:
        qCInfo(lcApp).noquote() << "ListFileSync: waiting for" << path << "to come back";
        m_watcher.checkAgainLater();
        return;
    case ListFileStamp::Disk::Changed:
        break;
    }
    if (!isWholeList(bytes)) {
        qCInfo(lcApp).noquote() << "ListFileSync: waiting for" << path << "to be whole";
        m_watcher.checkAgainLater();
        return;
    }
    if (!m_store.dirty()) {
        qCInfo(lcApp).noquote() << "ListFileSync: reloading" << path << "changed elsewhere";
        reload(path);
        return;
    }
    resolveConflict(path);
}

bool ListFileSync::resolveConflict(const QString& path)
{
    if (m_asking)
        return false;
    m_asking = true;
    const QString name = QFileInfo(path).fileName();
    Dialogs::Alert alert;
    alert.title = tr("The birthday list was changed elsewhere");
    alert.message =
        tr("“%1” was changed by another program or on another machine since it was opened here, "
           "and this list has changes of its own. Keep both: this list is saved beside it as "
           "“%1 (conflict …)”, and the changed file is opened. Use the file on disk: the changes "
           "made here are given up.")
            .arg(name);
    // Whatever else ends the question (Return, Escape, no display) keeps both.
    enum
    {
        UseDisk,
        KeepBoth
    };
    // The buttons stand in the order of the enum, because runAlert's result is compared with
    // UseDisk, which is 0, the first button. Changing one order alone would swap the meaning of
    // the answers.
    alert.buttons = {{tr("Use the file on disk"), Dialogs::ButtonRole::Destructive},
                     {tr("Keep both"), Dialogs::ButtonRole::Default}};
    const bool useDisk = m_dialogs.runAlert(alert) == UseDisk;
    bool resolved = true;
    if (!useDisk) {
        QMError error;
        // The copy has to be saved before reload replaces the store's contents. An empty name
        // means failure: reload is then skipped and this list stays in the store.
        const QString copy = m_store.saveConflictCopy(path, &error);
        if (copy.isEmpty()) {
            Dialogs::Alert failure;
            failure.style = Dialogs::AlertStyle::Critical;
            failure.title = tr("The birthday list could not be kept");
            failure.message = tr("This list could not be saved beside “%1”: %2 Neither file has "
                                 "been changed.")
                                  .arg(name, error.localizedDescription);
            m_dialogs.runAlert(failure);
            resolved = false;
        } else {
            qCInfo(lcApp).noquote() << "ListFileSync: kept this list as" << copy;
        }
    }
    if (resolved)
        resolved = reload(path);
    m_asking = false;
    return resolved;
}

bool ListFileSync::reload(const QString& path)
{
    QMError error;
    bool opened = m_store.openFilename(path, false, &error);
    // Only a corrupt-data error earns a second attempt, with the flag set; other errors end the
    // reload at once.
    if (!opened && error.is(ErrorDomain::Cocoa, CocoaError::CoderReadCorrupt))
        opened = m_store.openFilename(path, true, &error);
    if (!opened)
        qCWarning(lcApp).noquote() << "ListFileSync: could not reload" << path << "-"
                                   << error.toString();
    return opened;
}
