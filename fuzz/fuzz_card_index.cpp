// The index of the address book, damaged in every way: read as a whole file (with the header
// made right, so that the records behind the checksum are reached), and record by record.
// Nothing may crash, hang, leak or allocate without bound; a record that decodes encodes back
// to one that decodes the same.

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

void roundTrip(QByteArrayView record)
{
    const std::optional<std::vector<CardIndex::Card>> cards = CardIndex::decode(record);
    if (!cards)
        return;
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
