// The writing side of VCardAddressBook: accepting changes, saving them into the files, and
// the pictures, which are read from the files when asked for.

#include "platform/addressbook/vcardaddressbook.h"
#include "platform/addressbook/vcardpersons.h"
#include "platform/logging.h"
#include "platform/vcard/vcardcontact.h"
#include "platform/vcard/vcardcontacteditor.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>
#include <sys/stat.h>

namespace {

void logWarning(const QString& text)
{
    qCWarning(lcPlatform).noquote() << text;
}

} // namespace

// Returns true if the person's card cannot be written now, with the reason in *why. The order
// matters: the record may be looked at only once the file is known to be there.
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

bool VCardAddressBook::acceptsValue(const ABPerson& person, const QVariant& value,
                                    const QString& property) const
{
    QString why;
    // canStore() is asked only when the card itself can be written, so why holds the first
    // obstacle found.
    if (!refuse(person, &why) && VCardPersons::canStore(person.values(), value, property, &why))
        return true;
    logWarning(QStringLiteral("VCardAddressBook: cannot change %1 of '%2' (%3): %4")
                   .arg(property, person.uniqueId(), fileForPerson(person.uniqueId()), why));
    return false;
}

bool VCardAddressBook::acceptsRemoval(const ABPerson& person, const QString& property) const
{
    QString why;
    if (!refuse(person, &why) && VCardPersons::canRemove(property))
        return true;
    // canRemove() gives no reason of its own, so why is still empty when it was the one to say no.
    if (why.isEmpty())
        why = QStringLiteral("the property cannot be removed here");
    logWarning(QStringLiteral("VCardAddressBook: cannot remove %1 of '%2' (%3): %4")
                   .arg(property, person.uniqueId(), fileForPerson(person.uniqueId()), why));
    return false;
}

// Only notes which property changed; the file is written in save(). The person must already hold
// the new value, since it is read back here.
void VCardAddressBook::personChanged(ABPerson& person, const QString& property)
{
    const Ref ref = find(person.uniqueId());
    if (!ref.file)
        return;
    ref.record()->pending.insert(property);
    // Both views of the other dates show the same entries.
    if (property == kABOtherDateComponentsProperty)
        valuesOf(person).insert(kABOtherDatesProperty, person.valueForProperty(property));
}

// Finds a known card in a new parse of its file, or returns -1. The old position wins if the UID
// there still matches, even when other cards carry the same UID. Otherwise the UID must occur
// exactly once: a card known at index 2 is found at 1 after a card before it was deleted, but two
// candidates elsewhere give -1.
int VCardAddressBook::locateCard(const VCardFile& parsed, const CardRecord& card)
{
    QList<int> matches;
    for (int i = 0; i < parsed.cards().size(); ++i)
        if (VCardContact::read(parsed, parsed.cards().at(i)).uid == card.cardUid)
            matches.append(i);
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
    for (auto& [key, file] : m_files) {
        const bool pending = std::any_of(file.cards.begin(), file.cards.end(),
                                         [](const CardRecord& c) { return !c.pending.isEmpty(); });
        // saveFile() stands before ok, so that a failure in one file does not keep the next ones
        // from being tried.
        if (pending)
            ok = saveFile(file, &outside) && ok;
    }
    // Done after failures as well, since saveFile() may have put new card records in place even
    // then.
    rebuildPeople();
    // Another program had changed a file we wrote to: tell once we are out of this call.
    if (outside)
        QTimer::singleShot(0, this, &VCardAddressBook::changedExternally);
    return ok;
}

// Applies the pending changes to what the file holds now, not to what was read earlier, so that
// other programs' edits survive. Returns true only if no change was dropped and any needed write
// succeeded. *changedOutside is only ever set, never reset, so one flag can serve many files.
bool VCardAddressBook::saveFile(FileRecord& file, bool* changedOutside)
{
    // Links are resolved once, so that reading, checking and replacing work on the same file.
    // canonicalFilePath() is empty for a file that does not exist; then the path is used as it
    // stands.
    const QString target = QFileInfo(file.path).canonicalFilePath().isEmpty()
                               ? file.path
                               : QFileInfo(file.path).canonicalFilePath();
    // Makes the record match the given bytes and drops its pending changes, whether they were
    // written or not. forget() needs the old record and remember() the new one, so the move has to
    // stand between them.
    auto refreshFrom = [&](const QByteArray& bytes, const FileStamp& stamp) {
        FileRecord fresh;
        fresh.path = file.path;
        fresh.stamp = stamp;
        fresh.hash = FileAccess::contentHash(bytes);
        buildCards(fresh, VCardFile::parse(bytes));
        for (CardRecord& c : file.cards)
            c.pending.clear();
        carryOver(fresh, file);
        forget(file);
        file = std::move(fresh);
        remember(file);
    };
    // Another round is needed only when the file changes between the read and the replace.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const FileAccess::ReadResult r = FileAccess::read(target, MaximumFileSize);
        // The record and its pending changes are left as they are here.
        if (!r.ok()) {
            logWarning(QStringLiteral("VCardAddressBook::save: '%1' %2; not written")
                           .arg(file.path, r.error));
            return false;
        }
        // A new stamp alone is not enough: a file merely touched, or saved again with the same
        // bytes, does not count as changed outside.
        const bool outside =
            !(r.stamp == file.stamp) && FileAccess::contentHash(r.bytes) != file.hash;
        const VCardFile parsed = VCardFile::parse(r.bytes);
        VCardEditor editor(parsed);
        bool applied = true;
        for (CardRecord& c : file.cards) {
            if (c.pending.isEmpty())
                continue;
            // The index is looked up anew, because cards may have moved since the record was
            // built.
            const int index = locateCard(parsed, c);
            QString why;
            if (index < 0)
                why = QStringLiteral("the card is no longer in the file");
            else if (!parsed.cards().at(index).isWritable())
                why = QStringLiteral("the card has parse errors now");
            if (why.isEmpty()) {
                VCardContactEditor card(editor, index);
                // A refused change makes the result false but does not stop the others from being
                // saved.
                if (!VCardPersons::apply(card, *c.person, c.pending, &why))
                    applied = false;
                // With a UID of its own the card can be found later even if its position changes;
                // see locateCard().
                if (card.contact().uid.isEmpty())
                    card.setUid(c.person->uniqueId());
            } else {
                applied = false;
            }
            if (!why.isEmpty())
                logWarning(
                    QStringLiteral("VCardAddressBook::save: change of '%1' in '%2' dropped: %3")
                        .arg(c.person->uniqueId(), file.path, why));
        }
        *changedOutside = *changedOutside || outside;
        // Nothing to write, so the file stays untouched and the record takes over what was just
        // read.
        if (!editor.hasChanges()) {
            refreshFrom(r.bytes, r.stamp);
            return applied;
        }
        if (const QString problem = FileAccess::writeProblem(target); !problem.isEmpty()) {
            logWarning(QStringLiteral("VCardAddressBook::save: '%1' not written: %2")
                           .arg(file.path, problem));
            refreshFrom(r.bytes, r.stamp);
            return false;
        }
        const QByteArray bytes = editor.result();
        struct stat original;
        const bool haveMode = ::stat(QFile::encodeName(target).constData(), &original) == 0;
        QSaveFile out(target);
        // The flush has to come before the stamp is taken, so that the stamp describes the
        // complete contents.
        bool written =
            out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush();
        // The replacement is a new file, so it is given the old one's permissions. The mask drops
        // the file type: 0100640 becomes 0640.
        if (written && haveMode)
            written = ::fchmod(out.handle(), original.st_mode & 07777) == 0;
        // Taken from our own open file, not from the path after the replace, where another
        // program's write could already have slipped in.
        const std::optional<FileStamp> ours =
            written ? FileAccess::stamp(out.handle()) : std::nullopt;
        if (!written || !ours) {
            logWarning(QStringLiteral("VCardAddressBook::save: '%1' not written: %2")
                           .arg(file.path, out.errorString()));
            out.cancelWriting();
            refreshFrom(r.bytes, r.stamp);
            return false;
        }
        // Last look before the replace: a file changed meanwhile is read and changed again.
        if (const std::optional<FileStamp> now = FileAccess::stamp(target);
            !now || !(*now == r.stamp)) {
            // The pending changes have not been cleared yet, so the next round applies them to the
            // new contents. A file without a stamp now, such as one just deleted, also comes here.
            out.cancelWriting();
            continue;
        }
        if (!out.commit()) {
            logWarning(QStringLiteral("VCardAddressBook::save: '%1' not written: %2")
                           .arg(file.path, out.errorString()));
            refreshFrom(r.bytes, r.stamp);
            return false;
        }
        // The record is built from the bytes just written, without reading the file again.
        refreshFrom(bytes, *ours);
        return applied;
    }
    logWarning(
        QStringLiteral("VCardAddressBook::save: '%1' kept changing; not written").arg(file.path));
    return false;
}

// Returns nothing for a person without a card or a photo; a negative photoBegin means there is
// none. The byte range holds only for the contents it was taken from, so the stamp is passed along
// with it.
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
    // The old offsets mean nothing in the changed file, so both the card and its photo line are
    // looked up again.
    const int index = locateCard(parsed, c);
    if (index < 0)
        return {};
    const VCard& card = parsed.cards().at(index);
    return VCardContact::pictureData(parsed, card, VCardContact::read(parsed, card).photoLine);
}
