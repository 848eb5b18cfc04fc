// The list reader of the binary form against libplist on the same bytes. What our check lets
// through must decode through our reader exactly as through libplist's tree (the same outcome,
// the same records); what it refuses libplist must refuse too, except the cases refused on
// purpose (docs/reliability.md: an object inside the header, references wider than eight
// bytes, a length written in more than eight bytes) and those libplist cannot be given at all
// (nesting, expansion and cycles, which it follows without bound). An XML file only goes the
// second way.

#include "formats/archive/keyedunarchiver.h"
#include "formats/archive/plistcheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <plist/plist.h>

namespace {

struct Outcome
{
    bool read = false;
    bool isList = false;
    QStringList records;
    std::vector<qsizetype> items;
};

QString describe(KeyedDecoder& d)
{
    QString text = d.decodeStringForKey(QStringLiteral("name")).value_or(QStringLiteral("<none>"));
    text += QStringLiteral(" %1%2")
                .arg(d.decodeBoolForKey(QStringLiteral("active")))
                .arg(d.decodeBoolForKey(QStringLiteral("locked")));
    if (const auto c = d.decodeDateComponentsForKey(QStringLiteral("date"))) {
        text += QStringLiteral(" %1-%2-%3").arg(c->year).arg(c->month).arg(c->day);
        if (c->calendar)
            text += u' ' + c->calendar->identifier +
                    (c->calendar->timeZone ? QString::fromUtf8(c->calendar->timeZone->id())
                                           : QString());
        if (c->timeZone)
            text += u' ' + QString::fromUtf8(c->timeZone->id());
    }
    return text;
}

Outcome decode(decltype(&KeyedUnarchiver::decodeRoot) function, const QByteArray& bytes)
{
    Outcome o;
    QMError error;
    const auto root = function(
        bytes, QStringLiteral("Birthday"), [&](KeyedDecoder& d) { o.records.append(describe(d)); },
        &error);
    if (!root) {
        o.records.clear();
        return o;
    }
    o.read = true;
    o.isList = root->isList;
    o.items = root->items;
    return o;
}

// Refused on purpose, though libplist reads it.
bool refusedOnPurpose(const QString& reason)
{
    return reason.contains(QLatin1String("lies outside the object area")) ||
           reason.contains(QLatin1String("malformed trailer")) ||
           reason.contains(QLatin1String("malformed length"));
}

// What libplist would follow without bound: never given to it.
bool unsafeForLibplist(const QString& reason)
{
    return reason.contains(QLatin1String("nesting deeper")) ||
           reason.contains(QLatin1String("expands beyond")) ||
           reason.contains(QLatin1String("contains itself"));
}

[[noreturn]] void finding(const char* what, const QString& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(detail));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (bytes.isEmpty())
        return 0;
    QString reason;
    if (!PlistCheck::isSafeToParse(bytes, &reason)) {
        if (unsafeForLibplist(reason) || refusedOnPurpose(reason))
            return 0;
        plist_t tree = nullptr;
        plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &tree);
        const bool libplistRead = tree != nullptr;
        plist_free(tree);
        if (libplistRead)
            finding("refused, but libplist reads it", reason);
        return 0;
    }
    if (!bytes.startsWith("bplist00"))
        return 0;
    const Outcome ours = decode(&KeyedUnarchiver::decodeRoot, bytes);
    const Outcome theirs = decode(&KeyedUnarchiver::decodeRootThroughLibplist, bytes);
    if (ours.read != theirs.read)
        finding("one reader reads it, the other does not",
                ours.read ? QStringLiteral("ours reads it") : QStringLiteral("libplist's does"));
    if (ours.isList != theirs.isList || ours.records != theirs.records ||
        ours.items != theirs.items)
        finding("the readers read it differently",
                ours.records.join(u'|') + QStringLiteral(" <> ") + theirs.records.join(u'|'));
    return 0;
}
