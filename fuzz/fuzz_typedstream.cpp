// The reader of the older archive form (typedstream), on its own and as the list file reads
// it: every value, object and plain Foundation value it yields, with a bounded budget.

#include "formats/archive/typedstream.h"
#include "store/listfilecoding.h"

#include <cstdint>

namespace {

void walk(const TypedStreamValue& value, qint64* budget, int depth)
{
    if (depth > 64 || --*budget < 0)
        return;
    (void)TypedStream::plainValue(value, budget);
    (void)TypedStream::arrayElements(value);
    for (const TypedStreamValue& element : value.elements)
        walk(element, budget, depth + 1);
    if (value.object)
        for (const TypedStreamValue& member : value.object->values)
            walk(member, budget, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString reason;
    if (const auto values = TypedStream::read(bytes, &reason)) {
        qint64 budget = 100000;
        for (const TypedStreamValue& v : *values)
            walk(v, &budget, 0);
    }
    (void)ListFileCoding::decodeOlderForm(bytes, &reason);
    return 0;
}
