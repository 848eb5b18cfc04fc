#include "formats/archive/plistcheck.h"

#include "formats/archive/bigendian.h"

#include <QtEndian>
#include <cstring>
#include <vector>

namespace {

struct Binary
{
    const unsigned char* data;
    quint64 size;
    int offsetBytes;
    int refBytes;
    quint64 count;
    quint64 tableOffset;
    QString* reason;

    bool fail(const QString& why) const
    {
        *reason = why;
        return false;
    }

    quint64 readSized(quint64 at, int bytes) const { return readBigEndian(data + at, bytes); }

    // The children of object i: *first is the position of its first reference, *refs their
    // number, *kind its marker's high nibble; *weight what libplist builds for the object itself,
    // in nodes (a text or data counts its bytes as well, since every reference to it copies them).
    // False when the object is malformed or libplist would refuse it.
    bool children(quint64 i, quint64* first, quint64* refs, quint64* weight, quint8* kind) const
    {
        const quint64 offset = readSized(tableOffset + i * quint64(offsetBytes), offsetBytes);
        if (offset < 8 || offset >= tableOffset)
            return fail(QStringLiteral("object %1 lies outside the object area").arg(i));
        const unsigned char marker = data[offset];
        const int high = marker >> 4;
        *kind = quint8(high);
        quint64 length = marker & 0x0F;
        quint64 at = offset + 1;
        auto within = [&](quint64 bytes) {
            return bytes <= tableOffset && at <= tableOffset - bytes;
        };
        const bool counted =
            high == 0x4 || high == 0x5 || high == 0x6 || high == 0xA || high == 0xC || high == 0xD;
        if (counted && length == 0x0F) {
            if (!within(1))
                return fail(QStringLiteral("object %1 is cut off").arg(i));
            const unsigned char intMarker = data[at];
            if ((intMarker >> 4) != 0x1 || (intMarker & 0x0F) > 3)
                return fail(QStringLiteral("object %1 has a malformed length").arg(i));
            const int bytes = 1 << (intMarker & 0x0F);
            ++at;
            if (!within(quint64(bytes)))
                return fail(QStringLiteral("object %1 is cut off").arg(i));
            length = readSized(at, bytes);
            at += quint64(bytes);
        }
        quint64 payload = 0;
        *refs = 0;
        switch (high) {
        case 0x0:
            if (marker != 0x08 && marker != 0x09)
                return fail(QStringLiteral("object %1 has an unknown marker").arg(i));
            break;
        case 0x1:
            if (length > 4)
                return fail(QStringLiteral("object %1 has an unknown size").arg(i));
            payload = quint64(1) << length;
            break;
        case 0x2:
            if (length != 2 && length != 3)
                return fail(QStringLiteral("object %1 has an unknown size").arg(i));
            payload = quint64(1) << length;
            break;
        case 0x3:
            if (marker != 0x33)
                return fail(QStringLiteral("object %1 has an unknown size").arg(i));
            payload = 8;
            break;
        case 0x4:
        case 0x5:
            payload = length;
            break;
        case 0x6:
            if (length > (quint64(1) << 62))
                return fail(QStringLiteral("object %1 is too long").arg(i));
            if (length == 0) // libplist refuses an empty UTF-16 text
                return fail(QStringLiteral("object %1 is an empty UTF-16 text").arg(i));
            payload = 2 * length;
            break;
        case 0x8:
            payload = length + 1;
            break;
        case 0xA:
        case 0xC:
        case 0xD:
            *refs = high == 0xD ? 2 * length : length;
            if (length > (quint64(1) << 56) || *refs > (quint64(1) << 60))
                return fail(QStringLiteral("object %1 is too long").arg(i));
            payload = *refs * quint64(refBytes);
            break;
        default:
            return fail(QStringLiteral("object %1 has an unknown marker").arg(i));
        }
        if (!within(payload))
            return fail(QStringLiteral("object %1 is cut off").arg(i));
        if (high == 0x8) {
            // libplist takes the last eight bytes and refuses what exceeds 32 bits.
            const int used = int(qMin<quint64>(payload, 8));
            if (readSized(at + payload - quint64(used), used) > UINT32_MAX)
                return fail(QStringLiteral("object %1 is a reference beyond 32 bits").arg(i));
        }
        *first = at;
        *weight = 1 + ((high == 0x4 || high == 0x5 || high == 0x6) ? payload / 64 : 0);
        return true;
    }
};

bool checkBinary(const QByteArray& bytes, QString* reason)
{
    Binary b{reinterpret_cast<const unsigned char*>(bytes.constData()),
             quint64(bytes.size()),
             0,
             0,
             0,
             0,
             reason};
    if (b.size < 8 + 32)
        return b.fail(QStringLiteral("binary property list is too short"));
    const quint64 trailer = b.size - 32;
    b.offsetBytes = b.data[trailer + 6];
    b.refBytes = b.data[trailer + 7];
    b.count = b.readSized(trailer + 8, 8);
    const quint64 top = b.readSized(trailer + 16, 8);
    b.tableOffset = b.readSized(trailer + 24, 8);
    if (b.offsetBytes < 1 || b.offsetBytes > 8 || b.refBytes < 1 || b.refBytes > 8)
        return b.fail(QStringLiteral("binary property list has a malformed trailer"));
    if (b.count == 0 || top >= b.count || b.tableOffset < 9 || b.tableOffset > trailer ||
        b.count > (trailer - b.tableOffset) / quint64(b.offsetBytes))
        return b.fail(QStringLiteral("binary property list has a malformed trailer"));

    // Depth-first from the top object without recursion. A node's expanded size is what
    // libplist will build for it, references copied; it saturates at the limit. Our own
    // files come to about a fifth of a node per byte.
    const quint64 limit = qMin<quint64>(b.size + 4096, UINT32_MAX - 1);
    enum : quint8
    {
        Unseen,
        Open,
        Done
    };
    // Per object: its state in the low bits and its marker nibble above (to see that a
    // dictionary's keys are texts), and its expanded size; small, for the cache's sake.
    std::vector<quint8> info(b.count, Unseen);
    std::vector<quint32> expanded(b.count, 0);
    auto state = [&](quint64 node) { return info[node] & 0x0F; };
    auto isText = [&](quint64 node) {
        return (info[node] >> 4) == 0x5 || (info[node] >> 4) == 0x6;
    };
    struct Frame
    {
        quint64 node, first, refs, next, total, keys;
    };
    std::vector<Frame> stack;
    stack.reserve(PlistCheck::MaxNesting + 1);
    auto tooLarge = [&] {
        return b.fail(QStringLiteral("property list expands beyond %1 nodes").arg(limit));
    };
    // Adds a finished node to its parent, if it has one.
    auto addToParent = [&](quint64 total) {
        if (stack.empty())
            return true;
        stack.back().total = qMin(limit + 1, stack.back().total + total);
        return stack.back().total <= limit || tooLarge();
    };
    // A leaf is finished at once; a container is entered.
    auto open = [&](quint64 node) {
        quint64 first = 0, refs = 0, total = 1;
        quint8 kind = 0;
        if (!b.children(node, &first, &refs, &total, &kind))
            return false;
        if (int(stack.size()) >= PlistCheck::MaxNesting)
            return b.fail(QStringLiteral("nesting deeper than %1").arg(PlistCheck::MaxNesting));
        if (refs == 0) {
            info[node] = quint8(kind << 4 | Done);
            expanded[node] = quint32(qMin(limit + 1, total));
            return addToParent(total);
        }
        info[node] = quint8(kind << 4 | Open);
        // Filled in place: a frame built aside and copied in stalls on reading back its parts.
        Frame& f = stack.emplace_back();
        f.node = node;
        f.first = first;
        f.refs = refs;
        f.total = total;
        f.keys = kind == 0xD ? refs / 2 : 0;
        return true;
    };
    if (!open(top))
        return false;
    while (!stack.empty()) {
        Frame& f = stack.back();
        // The frame's position and total in registers while its children are finished ones
        // or leaves; written back before anything that reads or changes the stack.
        const size_t depth = stack.size();
        quint64 next = f.next;
        quint64 total = f.total;
        bool entered = false;
        while (next < f.refs) {
            const quint64 child = b.readSized(f.first + next * quint64(b.refBytes), b.refBytes);
            const bool isKey = next < f.keys;
            ++next;
            if (child >= b.count)
                return b.fail(QStringLiteral("reference to object %1 out of range").arg(child));
            const int childState = state(child);
            if (childState == Open)
                return b.fail(QStringLiteral("object %1 contains itself").arg(child));
            if (childState == Done) {
                if (isKey && !isText(child))
                    return b.fail(QStringLiteral("a dictionary key is not a text"));
                total = qMin(limit + 1, total + expanded[child]);
                if (total > limit)
                    return tooLarge();
                continue;
            }
            f.next = next;
            f.total = total;
            if (!open(child))
                return false;
            if (isKey && !isText(child))
                return b.fail(QStringLiteral("a dictionary key is not a text"));
            if (stack.size() != depth) {
                entered = true;
                break;
            }
            total = f.total; // the leaf added to it
        }
        if (entered)
            continue;
        const quint64 node = f.node;
        expanded[node] = quint32(total);
        info[node] = quint8((info[node] & 0xF0) | Done);
        stack.pop_back();
        if (!addToParent(total))
            return false;
    }
    if (expanded[top] > limit)
        return b.fail(QStringLiteral("property list expands beyond %1 nodes").arg(limit));
    return true;
}

bool startsWith(const char* p, const char* end, const char* text)
{
    const size_t n = std::strlen(text);
    return size_t(end - p) >= n && std::memcmp(p, text, n) == 0;
}

// Counts the container elements that are open at any point. Comments, CDATA sections and
// processing instructions are skipped, so a closing tag inside them is not counted.
bool checkXml(const QByteArray& bytes, QString* reason)
{
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    int depth = 0;
    auto skipPast = [&](const char* terminator) {
        const size_t n = std::strlen(terminator);
        while (p < end && !startsWith(p, end, terminator))
            ++p;
        p = p < end ? p + n : end;
    };
    while (p < end) {
        if (*p != '<') {
            ++p;
            continue;
        }
        if (startsWith(p, end, "<!--")) {
            skipPast("-->");
        } else if (startsWith(p, end, "<![CDATA[")) {
            skipPast("]]>");
        } else if (startsWith(p, end, "<?")) {
            skipPast("?>");
        } else if (startsWith(p, end, "</array") || startsWith(p, end, "</dict")) {
            if (depth > 0)
                --depth;
            skipPast(">");
        } else if (startsWith(p, end, "<array") || startsWith(p, end, "<dict")) {
            const char* tagEnd = p;
            while (tagEnd < end && *tagEnd != '>')
                ++tagEnd;
            const bool selfClosing = tagEnd < end && tagEnd > p && tagEnd[-1] == '/';
            if (!selfClosing && ++depth > PlistCheck::MaxNesting) {
                *reason = QStringLiteral("nesting deeper than %1").arg(PlistCheck::MaxNesting);
                return false;
            }
            p = tagEnd < end ? tagEnd + 1 : end;
        } else {
            ++p;
        }
    }
    return true;
}

} // namespace

bool PlistCheck::isSafeToParse(const QByteArray& data, QString* reason)
{
    if (data.startsWith("bplist00"))
        return checkBinary(data, reason);
    return checkXml(data, reason);
}
