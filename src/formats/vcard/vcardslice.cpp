/*
 * Parses a byte range as a card of its own and tests a rewritten card for the same shape before
 * the editor compares its content.
 */
#include "formats/vcard/vcardslice.h"

namespace {

bool isOneWholeCard(const VCardFile& file)
{
    if (file.cards().size() != 1 || !file.problems().isEmpty())
        return false;
    const VCard& card = file.cards().first();
    // A card cut off before its END also reaches the last byte, so endLineBegin has to tell the
    // two apart.
    return card.begin == 0 && card.end == file.bytes().size() && card.endLineBegin >= 0;
}

} // namespace

namespace VCardSlice {

std::optional<VCardFile> parseCard(const QByteArray& bytes, qsizetype begin, qsizetype end)
{
    if (begin < 0 || end > bytes.size() || begin >= end)
        return std::nullopt;
    VCardFile card = VCardFile::parse(bytes.sliced(begin, end - begin));
    if (!isOneWholeCard(card))
        return std::nullopt;
    return card;
}

bool verifyCard(const VCardEditor& editor, const VCardFile& rewritten, QString* why)
{
    if (!isOneWholeCard(rewritten)) {
        *why = QStringLiteral("it would not stay one card");
        return false;
    }
    return editor.verify(rewritten, why);
}

} // namespace VCardSlice
