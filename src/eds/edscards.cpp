/*
 * Turns the raw text of one EDS card into the values, identifier, picture and write permission the
 * address book works with. Trouble is reported in the returned struct's problem field, with the
 * other fields left at their defaults.
 */
#include "eds/edscards.h"

#include "addressbook/vcardpersons.h"
#include "formats/vcard/vcardcontact.h"

#include <QUrl>

namespace {

// The local file of the first PHOTO line that links one.
QString photoFileOf(const VCardFile& file, const VCard& card)
{
    for (const VCardLine& line : card.lines) {
        if (!line.isNamed("PHOTO"))
            continue;
        const QByteArray value = file.rawValue(line).trimmed();
        if (value.startsWith("file://"))
            return QUrl::fromEncoded(value).toLocalFile();
    }
    return {};
}

} // namespace

namespace EdsCards {

EdsContact read(const QByteArray& vcard)
{
    EdsContact c;
    const VCardFile file = VCardFile::parse(vcard);
    if (file.cards().isEmpty()) {
        c.problem = QStringLiteral("EDS gave a contact that holds no vCard");
        return c;
    }
    const VCard& card = file.cards().first();
    const VCardContact contact = VCardContact::read(file, card);
    c.uid = contact.uid;
    c.values = VCardPersons::valuesFor(contact);
    // Only the first card is read, so text with several cards is marked not writable.
    c.writable = card.isWritable() && file.cards().size() == 1;
    c.version = card.version;
    for (const VCardOtherDate& d : contact.otherDates)
        if (d.readOnly)
            c.readOnlyDates.insert(d.identifier);
    if (contact.photoLine >= 0)
        c.photoLine = file.lineBytes(card.lines.at(contact.photoLine)).toByteArray();
    else
        c.photoFile = photoFileOf(file, card);
    return c;
}

} // namespace EdsCards
