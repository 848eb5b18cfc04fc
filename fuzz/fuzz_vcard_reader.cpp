// Everything the address book reads of a vCard file: the cards and their lines, every
// parameter, the person's values and the embedded picture. Nothing may crash, hang or leak.

#include "addressbook/vcardpersons.h"
#include "formats/vcard/vcardcontact.h"
#include "formats/vcard/vcardfile.h"
#include "formats/vcard/vcardtext.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const VCardFile file = VCardFile::parse(bytes);
    for (const VCard& card : file.cards()) {
        if (card.begin > card.end || card.end > bytes.size())
            std::abort();
        for (const VCardLine& line : card.lines) {
            if (line.begin < card.begin || line.end > card.end || line.contentEnd > line.end)
                std::abort();
            (void)line.parameters(card.version);
            const QByteArray raw = file.rawValue(line);
            (void)VCardText::unescape(QString::fromUtf8(raw), card.version);
            (void)VCardText::decodeQuotedPrintable(raw);
        }
        const VCardContact contact = VCardContact::read(file, card);
        (void)VCardPersons::valuesFor(contact);
        if (contact.photoLine >= 0)
            (void)VCardContact::pictureData(file, card, contact.photoLine);
    }
    return 0;
}
