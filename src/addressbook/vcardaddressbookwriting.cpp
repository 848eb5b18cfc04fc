// The writing side of VCardAddressBook: accepting changes, saving them into the files, and
// the pictures, which are read from the files when asked for.

#include "addressbook/vcardaddressbook.h"
#include "addressbook/sourceflagstore.h"
#include "addressbook/vcardpersons.h"
#include "platform/atomicfile.h"
#include "platform/logging.h"
#include "formats/vcard/vcardcontact.h"
#include "formats/vcard/vcardcontacteditor.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <fcntl.h>

namespace {

void logWarning(const QString& text)
{
    qCWarning(lcPlatform).noquote() << text;
}

} // namespace

void VCardAddressBook::noteRefusal(const QString& path, const QString& why) const
{
    if (path.isEmpty() || m_refusals.value(path) == why)
        return;
    m_refusals.insert(path, why);
    // Only the report changes, not the book: tell its readers at once.
    const_cast<VCardAddressBook*>(this)->reportProblems();
}

void VCardAddressBook::pruneRefusals()
{
    auto stillRefuses = [this](const QString& path) {
        if (!FileAccess::writeProblem(path).isEmpty())
            return true;
        const auto key = m_keyOfPath.constFind(path);
        if (key == m_keyOfPath.constEnd())
            return false;
        const QList<CardRecord>& cards = m_files.at(*key).cards;
        return std::any_of(cards.begin(), cards.end(),
                           [](const CardRecord& c) { return !c.writable; });
    };
    for (auto it = m_refusals.begin(); it != m_refusals.end();)
        it = stillRefuses(it.key()) ? std::next(it) : m_refusals.erase(it);
}

bool VCardAddressBook::refuse(const ABPerson& person, QString* why) const
{
    const Ref ref = find(person.uniqueId());
    if (!ref.file)
        *why = QStringLiteral("the person is no longer in the address book");
    else if (!ref.record()->writable)
        *why = QStringLiteral("its card has parse errors and is never written");
    else
        *why = FileAccess::writeProblem(ref.file->path);
    return !why->isEmpty();
}

namespace {

// Why the new other dates change one that is read only; empty if they do not.
QString readOnlyDateChange(const QSet<QString>& readOnly, const QVariant& before,
                           const QVariant& after)
{
    if (readOnly.isEmpty())
        return {};
    const ABMultiValue now = before.value<ABMultiValue>();
    const ABMultiValue next = after.value<ABMultiValue>();
    for (qsizetype i = 0; i < next.count(); ++i) {
        const QString id = next.identifierAtIndex(i);
        const qsizetype j = now.indexForIdentifier(id);
        if (readOnly.contains(id) && (j < 0 || !(now.valueAtIndex(j).value<DateComponents>() ==
                                                 next.valueAtIndex(i).value<DateComponents>())))
            return QStringLiteral("Android's contact events are read, not written");
    }
    return {};
}

} // namespace

QString VCardAddressBook::dateChangeRefusal(const QString& uniqueId) const
{
    const ABPersonPtr person = recordForUniqueId(uniqueId);
    QString why;
    if (!person || !refuse(*person, &why))
        return {};
    return QCoreApplication::translate("VCardAddressBook",
                                       "This date is in the card file \"%1\", which Quillmere "
                                       "cannot change (%2). Change it in the program that keeps "
                                       "this address book, or make the file writable.")
        .arg(fileForPerson(uniqueId), why);
}

bool VCardAddressBook::keepsFlagApart(const ABPerson& person, const QString& property) const
{
    QString why;
    return m_flagStore && SourceFlagStore::isFlagProperty(property) && find(person.uniqueId()).file &&
           refuse(person, &why);
}

bool VCardAddressBook::acceptsValue(const ABPerson& person, const QVariant& value,
                                    const QString& property) const
{
    if (keepsFlagApart(person, property)) {
        if (m_flagStore->problem().isEmpty() && valueHasType(value, VCardPersons::typeOf(property)))
            return true;
        noteRefusal(fileForPerson(person.uniqueId()),
                    QStringLiteral("a change was not stored: %1").arg(m_flagStore->problem()));
        return false;
    }
    QString why;
    const bool refused = refuse(person, &why);
    if (!refused && property == kABOtherDateComponentsProperty)
        why = readOnlyDateChange(find(person.uniqueId()).record()->readOnlyDates,
                                 person.valueForProperty(property), value);
    if (!refused && why.isEmpty() && VCardPersons::canStore(person.values(), value, property, &why))
        return true;
    logWarning(QStringLiteral("VCardAddressBook: cannot change %1 of '%2' (%3): %4")
                   .arg(property, person.uniqueId(), fileForPerson(person.uniqueId()), why));
    // A file that cannot be written is the user's to mend; a value the card cannot hold is
    // the caller's and stays in the log.
    if (refused)
        noteRefusal(fileForPerson(person.uniqueId()),
                    QStringLiteral("a change was not stored: %1").arg(why));
    return false;
}

bool VCardAddressBook::acceptsRemoval(const ABPerson& person, const QString& property) const
{
    if (keepsFlagApart(person, property))
        return acceptsValue(person, person.valueForProperty(property), property);
    QString why;
    const bool refused = refuse(person, &why);
    if (!refused && VCardPersons::canRemove(property))
        return true;
    if (refused)
        noteRefusal(fileForPerson(person.uniqueId()),
                    QStringLiteral("a change was not stored: %1").arg(why));
    if (why.isEmpty())
        why = QStringLiteral("the property cannot be removed here");
    logWarning(QStringLiteral("VCardAddressBook: cannot remove %1 of '%2' (%3): %4")
                   .arg(property, person.uniqueId(), fileForPerson(person.uniqueId()), why));
    return false;
}

void VCardAddressBook::personChanged(ABPerson& person, const QString& property)
{
    const Ref ref = find(person.uniqueId());
    if (!ref.file)
        return;
    if (m_flagStore && SourceFlagStore::isFlagProperty(property)) {
        QVariant kept = person.valueForProperty(property);
        if (kept.isValid())
            kept = VCardPersons::typeOf(property) == kABIntegerProperty ? QVariant(kept.toLongLong())
                                                                        : QVariant(kept.toStringList());
        // A flag the card takes leaves nothing in the store that would stand for it.
        if (!keepsFlagApart(person, property))
            kept = QVariant();
        if (kept.isValid() || m_flagStore->hasFlags(ref.file->path, person.uniqueId()))
            m_flagStore->setFlag(ref.file->path, person.uniqueId(), property, kept);
        if (keepsFlagApart(person, property))
            return;
    }
    ref.record()->pending.insert(property);
    // Both views of the other dates show the same entries.
    if (property == kABOtherDateComponentsProperty)
        valuesOf(person).insert(kABOtherDatesProperty, person.valueForProperty(property));
}

int VCardAddressBook::locateCard(const QList<int>& matches, const CardRecord& card)
{
    if (matches.contains(card.index))
        return card.index;
    // A card without UID is known only by its position, which must not have been taken by
    // a card that has one.
    if (card.cardUid.isEmpty())
        return -1;
    return matches.size() == 1 ? matches.first() : -1;
}

bool VCardAddressBook::save()
{
    bool ok = true;
    bool outside = false;
    bool rebuild = false;
    QSet<QString> written;
    for (auto& [key, file] : m_files) {
        const bool pending = std::any_of(file.cards.begin(), file.cards.end(),
                                         [](const CardRecord& c) { return !c.pending.isEmpty(); });
        if (pending) {
            ok = saveFile(file, &outside, &rebuild) && ok;
            written.insert(file.path);
        }
    }
    // A file replaced by our save leaves its second names (hard links) with the old one: a
    // file of its own from now on.
    QStringList secondNames;
    for (auto it = m_firstPathOf.cbegin(); it != m_firstPathOf.cend(); ++it)
        if (written.contains(it.value()))
            secondNames.append(it.key());
    for (const QString& path : std::as_const(secondNames))
        if (refreshFile(path, false, nullptr, true))
            rebuild = outside = true;
    if (m_flagStore && m_flagStore->hasUnsavedChanges()) {
        QString error;
        if (!m_flagStore->save(&error)) {
            noteRefusal(m_flagStore->path(), QStringLiteral("a change was not stored: %1").arg(error));
            ok = false;
        }
    }
    // Cards rewritten in place keep their people where they are: only a file read again
    // whole can have moved them.
    if (rebuild)
        rebuildPeople();
    // The files written have new keys: the index follows once they settle.
    m_indexDirty = m_indexDirty || !written.isEmpty();
    scheduleIndexWrite();
    reportProblems();
    // Another program had changed a file we wrote to: tell once we are out of this call.
    if (outside) {
        m_lastExternalChange.reset(); // anything may have changed, not what a reload named
        QTimer::singleShot(0, this, &VCardAddressBook::changedExternally);
    }
    return ok;
}

bool VCardAddressBook::saveFile(FileRecord& file, bool* changedOutside, bool* rebuild)
{
    const QString target = QFileInfo(file.path).canonicalFilePath().isEmpty()
                               ? file.path
                               : QFileInfo(file.path).canonicalFilePath();
    auto refreshFrom = [&](const QByteArray& bytes, const VCardFile& parsed,
                           const FileStamp& stamp) {
        FileRecord fresh;
        fresh.path = file.path;
        fresh.stamp = stamp;
        fresh.hash = FileAccess::contentHash(bytes);
        buildCards(fresh, parsed);
        for (CardRecord& c : file.cards)
            c.pending.clear();
        carryOver(fresh, file);
        forget(file);
        file = std::move(fresh);
        remember(file);
        *rebuild = true;
    };
    // Nothing was written: the changes stay pending (the people keep showing them) and are
    // tried again at the next save.
    auto notWritten = [&](const QString& why) {
        logWarning(
            QStringLiteral("VCardAddressBook::save: '%1' not written: %2").arg(file.path, why));
        m_writeProblems.insert(file.path, QStringLiteral("changes not written: %1").arg(why));
        return false;
    };
    // What could not be applied is gone, and that is said until a later save of the file
    // goes through.
    auto noteDropped = [&](const QStringList& dropped) {
        if (dropped.isEmpty())
            m_writeProblems.remove(file.path);
        else
            m_writeProblems.insert(
                file.path,
                QStringLiteral("a change was dropped: %1").arg(dropped.join(QStringLiteral("; "))));
    };
    auto done = [&](const QByteArray& bytes, const VCardFile& parsed, const FileStamp& stamp,
                    const QStringList& dropped, bool applied) {
        refreshFrom(bytes, parsed, stamp);
        noteDropped(dropped);
        return applied;
    };
    // The same for a file that was as last read or written, its changed cards edited alone;
    // written: the new bytes, when they replaced the file.
    auto doneInPlace = [&](const CardEdits& edits, const FileStamp& stamp,
                           const QByteArray* written) {
        forget(file);
        file.indexRecord.clear(); // of the bytes before; the index's write reads the file again
        if (written)
            file.hash = FileAccess::contentHash(*written);
        file.stamp = stamp;
        remember(file);
        *rebuild = settleCards(file, edits, written != nullptr) || *rebuild;
        noteDropped(edits.dropped);
        return edits.applied;
    };
    constexpr int Attempts = 5;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        // Held open until the replace, so that no other file can come to have its stamp.
        const FileAccess::ReadResult r = FileAccess::read(target, MaximumFileSize, true);
        if (!r.ok())
            return notWritten(r.error);
        const bool outside =
            !(r.stamp == file.stamp) && FileAccess::contentHash(r.bytes) != file.hash;
        *changedOutside = *changedOutside || outside;
        FileStamp ours;
        QString why;
        if (std::optional<CardEdits> edits = outside ? std::nullopt : editCards(file, r.bytes)) {
            if (!edits->hasChanges())
                return doneInPlace(*edits, r.stamp, nullptr);
            if (const QString problem = FileAccess::writeProblem(target); !problem.isEmpty())
                return notWritten(problem);
            const QByteArray bytes = edits->splice(r.bytes, file);
            const Commit outcome = commit(file.path, target, bytes, r.stamp, &ours, &why);
            if (outcome == Commit::Again)
                continue;
            return outcome == Commit::Done ? doneInPlace(*edits, ours, &bytes) : notWritten(why);
        }
        // Changed by another program, a card that no longer stands alone or a rewrite that
        // would harm a card: the whole file is read and edited as it now is.
        const VCardFile parsed = VCardFile::parse(r.bytes);
        VCardEditor editor(parsed);
        QStringList dropped;
        const bool applied = applyPending(file, parsed, editor, &dropped);
        if (!editor.hasChanges())
            return done(r.bytes, parsed, r.stamp, dropped, applied);
        if (const QString problem = FileAccess::writeProblem(target); !problem.isEmpty())
            return notWritten(problem);
        const QByteArray bytes = editor.result();
        const VCardFile rewritten = VCardFile::parse(bytes);
        if (!editor.verify(rewritten, &why)) {
            // Trying again cannot help: the change cannot be written without harming the card.
            why = QStringLiteral("the rewrite would change what it must keep (%1)").arg(why);
            logWarning(
                QStringLiteral("VCardAddressBook::save: '%1' not written: %2").arg(file.path, why));
            return done(r.bytes, parsed, r.stamp, dropped << why, false);
        }
        const Commit outcome = commit(file.path, target, bytes, r.stamp, &ours, &why);
        if (outcome == Commit::Again)
            continue;
        return outcome == Commit::Done ? done(bytes, rewritten, ours, dropped, applied)
                                       : notWritten(why);
    }
    return notWritten(QStringLiteral("it kept changing while it was written"));
}

VCardAddressBook::Commit VCardAddressBook::commit(const QString& path, const QString& target,
                                                  const QByteArray& bytes, const FileStamp& read,
                                                  FileStamp* ours, QString* why)
{
    // The new file is complete and on the disk before the old one is looked at for the
    // last time, so that the look and the replace are as close as they can be.
    AtomicFile out(target);
    const bool written = out.write(bytes);
    // Held until the end: the rename gives the new file the change time it is then known by.
    const FileAccess::Descriptor ownFile(written ? ::fcntl(out.handle(), F_DUPFD_CLOEXEC, 0) : -1);
    const std::optional<FileStamp> stamp =
        ownFile.fd() >= 0 ? FileAccess::stamp(ownFile.fd()) : std::nullopt;
    if (!written || !stamp) {
        *why = written ? QStringLiteral("the new file cannot be examined") : out.errorString();
        out.cancel();
        return Commit::Failed;
    }
    if (const std::optional<FileStamp> now = FileAccess::stamp(target); !now || !(*now == read)) {
        out.cancel();
        return Commit::Again;
    }
    bool swapped = false;
    if (!out.commitKeepingDisplaced(&swapped)) {
        *why = out.errorString();
        return Commit::Failed;
    }
    // Another program may still have replaced the file between that look and the swap;
    // its version is then the one displaced. Put it back and apply the change to it.
    if (swapped) {
        const std::optional<FileStamp> displaced = FileAccess::stamp(out.displacedPath());
        if (!displaced || !displaced->hasSameBytesAs(read)) {
            if (!out.swapBack()) {
                *why = QStringLiteral("another program replaced it while it was written, and "
                                      "its version could not be put back; it is kept as '%1'")
                           .arg(out.displacedPath());
                return Commit::Failed;
            }
            const std::optional<FileStamp> back = FileAccess::stamp(out.displacedPath());
            if (back && back->hasSameBytesAs(*stamp))
                out.discardDisplaced();
            else
                logWarning(QStringLiteral("VCardAddressBook::save: '%1' was replaced twice "
                                          "while it was written; one version is kept as '%2'")
                               .arg(path, out.displacedPath()));
            return Commit::Again;
        }
        out.discardDisplaced();
    }
    const std::optional<FileStamp> renamed = FileAccess::stamp(ownFile.fd());
    *ours = renamed ? *renamed : *stamp;
    return Commit::Done;
}

bool VCardAddressBook::applyPending(FileRecord& file, const VCardFile& parsed, VCardEditor& editor,
                                    QStringList* dropped)
{
    // Where each UID stands in the file, found once for all changed cards.
    QHash<QString, QList<int>> positions;
    for (int i = 0; i < parsed.cards().size(); ++i)
        positions[VCardContact::uidOf(parsed, parsed.cards().at(i))].append(i);
    bool applied = true;
    for (CardRecord& c : file.cards) {
        if (c.pending.isEmpty())
            continue;
        const int index = locateCard(positions.value(c.cardUid), c);
        QString why;
        if (index < 0)
            why = QStringLiteral("the card is no longer in the file");
        else if (!parsed.cards().at(index).isWritable())
            why = QStringLiteral("the card has parse errors now");
        if (why.isEmpty()) {
            VCardContactEditor card(editor, index);
            if (!VCardPersons::apply(card, *c.person, c.pending, &why))
                applied = false;
            if (card.contact().uid.isEmpty())
                card.setUid(c.person->uniqueId());
        } else {
            applied = false;
        }
        if (!why.isEmpty()) {
            logWarning(QStringLiteral("VCardAddressBook::save: change of '%1' in '%2' dropped: %3")
                           .arg(c.person->uniqueId(), file.path, why));
            dropped->append(why);
        }
    }
    return applied;
}

QByteArray VCardAddressBook::imageDataForPerson(const ABPerson& person) const
{
    const Ref ref = find(person.uniqueId());
    if (!ref.file || ref.record()->photoBegin < 0)
        return {};
    const CardRecord& c = *ref.record();
    if (const std::optional<QByteArray> line = FileAccess::readRange(
            ref.file->path, ref.file->stamp, c.photoBegin, c.photoEnd - c.photoBegin))
        return VCardContact::pictureDataFromLine(*line, c.version);
    // The file changed since it was read; take the picture from what it holds now.
    const FileAccess::ReadResult r = FileAccess::read(ref.file->path, MaximumFileSize);
    if (!r.ok())
        return {};
    const VCardFile parsed = VCardFile::parse(r.bytes);
    QList<int> matches;
    for (int i = 0; i < parsed.cards().size(); ++i)
        if (VCardContact::uidOf(parsed, parsed.cards().at(i)) == c.cardUid)
            matches.append(i);
    const int index = locateCard(matches, c);
    if (index < 0)
        return {};
    const VCard& card = parsed.cards().at(index);
    return VCardContact::pictureData(parsed, card, VCardContact::read(parsed, card).photoLine);
}
