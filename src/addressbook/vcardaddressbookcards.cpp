// Saving into a file that is as this book last read or wrote it: each changed card is edited
// and checked alone and spliced back, and only its record and person are made again, so that
// a flag set in a file of twenty thousand cards costs one card and the copy of the bytes.

#include "addressbook/vcardaddressbook.h"
#include "addressbook/vcardpersons.h"
#include "platform/logging.h"
#include "formats/vcard/vcardcontact.h"
#include "formats/vcard/vcardcontacteditor.h"
#include "formats/vcard/vcardslice.h"

#include <algorithm>

VCardAddressBook::CardRecord VCardAddressBook::recordFor(const VCardFile& parsed, int card,
                                                         int index, qsizetype offset,
                                                         VCardPersonDates* dates)
{
    const VCard& vcard = parsed.cards().at(card);
    const VCardContact contact = VCardContact::read(parsed, vcard);
    if (dates)
        *dates = VCardPersonDates::of(contact);
    CardRecord c;
    c.values = VCardPersons::valuesFor(contact);
    c.cardUid = contact.uid;
    c.index = index;
    c.begin = offset + vcard.begin;
    c.end = offset + vcard.end;
    c.writable = vcard.isWritable();
    c.version = vcard.version;
    for (const VCardOtherDate& d : contact.otherDates)
        if (d.readOnly)
            c.readOnlyDates.insert(d.identifier);
    if (contact.photoLine >= 0) {
        c.photoBegin = offset + vcard.lines.at(contact.photoLine).begin;
        c.photoEnd = offset + vcard.lines.at(contact.photoLine).end;
    }
    return c;
}

bool VCardAddressBook::CardEdits::hasChanges() const
{
    return std::any_of(cards.begin(), cards.end(),
                       [](const CardEdit& e) { return !e.after.cards().isEmpty(); });
}

QByteArray VCardAddressBook::CardEdits::splice(const QByteArray& bytes,
                                               const FileRecord& file) const
{
    qsizetype size = bytes.size();
    for (const CardEdit& e : cards)
        if (!e.after.cards().isEmpty())
            size += e.after.bytes().size() - e.before.bytes().size();
    QByteArray out;
    out.reserve(size);
    qsizetype pos = 0;
    for (const CardEdit& e : cards) {
        if (e.after.cards().isEmpty())
            continue;
        const CardRecord& c = file.cards.at(e.card);
        out.append(QByteArrayView(bytes).sliced(pos, c.begin - pos));
        out.append(e.after.bytes());
        pos = c.end;
    }
    out.append(QByteArrayView(bytes).sliced(pos));
    return out;
}

std::optional<VCardAddressBook::CardEdits>
VCardAddressBook::editCards(const FileRecord& file, const QByteArray& bytes) const
{
    // Every changed card must be where and what it was before any is edited; anything else is
    // for the whole file's edit, which finds cards by their UIDs and says why one cannot be
    // changed.
    CardEdits edits;
    for (int i = 0; i < file.cards.size(); ++i) {
        const CardRecord& c = file.cards.at(i);
        if (c.pending.isEmpty())
            continue;
        std::optional<VCardFile> alone = VCardSlice::parseCard(bytes, c.begin, c.end);
        if (!alone || !alone->cards().first().isWritable() ||
            VCardContact::uidOf(*alone, alone->cards().first()) != c.cardUid)
            return std::nullopt;
        edits.cards.push_back({i, std::move(*alone), {}});
    }
    QStringList warnings; // said only when the edits are the ones written
    for (CardEdit& edit : edits.cards) {
        const CardRecord& c = file.cards.at(edit.card);
        VCardEditor editor(edit.before);
        VCardContactEditor card(editor, 0);
        QString why;
        if (!VCardPersons::apply(card, *c.person, c.pending, &why))
            edits.applied = false;
        if (card.contact().uid.isEmpty())
            card.setUid(c.person->uniqueId());
        if (!why.isEmpty()) {
            warnings << QStringLiteral("VCardAddressBook::save: change of '%1' in '%2' dropped: %3")
                            .arg(c.person->uniqueId(), file.path, why);
            edits.dropped.append(why);
        }
        if (!editor.hasChanges())
            continue;
        edit.after = VCardFile::parse(editor.result());
        // A rewrite the card's own check refuses goes to the whole file's check, which
        // refuses it too and says why.
        if (QString wrong; !VCardSlice::verifyCard(editor, edit.after, &wrong))
            return std::nullopt;
    }
    for (const QString& warning : std::as_const(warnings))
        qCWarning(lcPlatform).noquote() << warning;
    return edits;
}

bool VCardAddressBook::settleCards(FileRecord& file, const CardEdits& edits, bool written)
{
    bool uidChanged = false;
    qsizetype shift = 0;
    auto next = edits.cards.cbegin();
    for (int i = 0; i < file.cards.size(); ++i) {
        CardRecord& c = file.cards[i];
        c.begin += shift;
        c.end += shift;
        if (c.photoBegin >= 0) {
            c.photoBegin += shift;
            c.photoEnd += shift;
        }
        if (next == edits.cards.cend() || next->card != i)
            continue;
        const CardEdit& edit = *next++;
        const VCardFile& now = written && !edit.after.cards().isEmpty() ? edit.after : edit.before;
        // As a fresh read of the file would have it, keeping the person object (holders of it
        // see the new values); what could not be written is gone from it, as from the file.
        CardRecord fresh = recordFor(now, 0, c.index, c.begin);
        ABValues values = std::move(fresh.values);
        values.insert(kABUIDProperty, c.person->uniqueId());
        valuesOf(*c.person) = std::move(values);
        fresh.values = ABValues();
        fresh.person = std::move(c.person);
        uidChanged = uidChanged || fresh.cardUid != c.cardUid;
        shift += (fresh.end - fresh.begin) - (c.end - c.begin);
        c = std::move(fresh);
    }
    return uidChanged;
}
