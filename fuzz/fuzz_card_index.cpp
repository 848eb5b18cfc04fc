// The index of the address book, damaged in every way: read as a whole file (with the header
// made right, so that the records behind the checksum are reached), and record by record.
// Nothing may crash, hang, leak or allocate without bound; a record that decodes (its dates,
// and the address book's part with each card's values) encodes back to one that decodes the
// same.

#include "addressbook/cardindex.h"

#include <cstdint>
#include <cstdlib>

namespace {

void same(const std::vector<CardIndex::Card>& a, const std::vector<CardIndex::Card>& b)
{
    if (a.size() != b.size())
        std::abort();
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].begin != b[i].begin || a[i].end != b[i].end || !(a[i].person == b[i].person))
            std::abort();
    }
}

void same(const CardIndex::BookFile& a, const CardIndex::BookFile& b)
{
    if (a.hash != b.hash || a.cards.size() != b.cards.size())
        std::abort();
    for (size_t i = 0; i < a.cards.size(); ++i) {
        const CardIndex::BookCard& x = a.cards[i];
        const CardIndex::BookCard& y = b.cards[i];
        if (x.begin != y.begin || x.end != y.end || !(x.values == y.values) ||
            x.cardUid != y.cardUid || x.index != y.index || x.writable != y.writable ||
            x.version != y.version || x.photoBegin != y.photoBegin || x.photoEnd != y.photoEnd ||
            x.readOnlyDates != y.readOnlyDates)
            std::abort();
    }
}

// The whole record, the address book's part included, made again from what it decoded to.
void bookRoundTrip(QByteArrayView record, const std::vector<CardIndex::Card>& cards)
{
    const std::optional<CardIndex::BookFile> book = CardIndex::decodeBook(record);
    if (!book)
        return;
    const CardIndexKey key{1, 2, 3, 4, 5};
    const std::optional<QByteArray> again =
        CardIndex::encodeRecord(QStringLiteral("/a/b.vcf"), key, cards, &*book);
    // Whatever decodes can be held again.
    if (!again)
        std::abort();
    const std::optional<CardIndex::BookFile> back = CardIndex::decodeBook(*again);
    const std::optional<std::vector<CardIndex::Card>> backCards = CardIndex::decode(*again);
    if (!back || !backCards)
        std::abort();
    same(*book, *back);
    same(cards, *backCards);
}

void roundTrip(QByteArrayView record)
{
    const std::optional<std::vector<CardIndex::Card>> cards = CardIndex::decode(record);
    if (!cards)
        return;
    bookRoundTrip(record, *cards);
    CardIndex::Writer writer;
    writer.add(QStringLiteral("/a/b.vcf"), CardIndexKey{1, 2, 3, 4, 5}, *cards);
    const CardIndex::Reader reader = CardIndex::Reader::fromBytes(writer.finish());
    const std::optional<QByteArrayView> again =
        reader.record(QStringLiteral("/a/b.vcf"), CardIndexKey{1, 2, 3, 4, 5});
    if (!again)
        std::abort();
    const std::optional<std::vector<CardIndex::Card>> back = CardIndex::decode(*again);
    if (!back)
        std::abort();
    same(*cards, *back);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0: { // a file as it is
        const CardIndex::Reader reader = CardIndex::Reader::fromBytes(bytes);
        for (const QByteArrayView record : reader.records())
            roundTrip(record);
        break;
    }
    case 1: { // a payload behind a header that fits it
        const CardIndex::Reader reader =
            CardIndex::Reader::fromBytes(CardIndex::withHeader(bytes));
        for (const QByteArrayView record : reader.records())
            roundTrip(record);
        break;
    }
    default: // one record
        roundTrip(bytes);
    }
    return 0;
}
