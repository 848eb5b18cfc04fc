/*
 * Builds a binary property list in one growing buffer. Strings, numbers, booleans and UIDs are
 * written as soon as they are added, while arrays and dictionaries keep just their references
 * until finish, because the width of a reference depends on the final number of objects. Each add
 * call returns the object's index, which containers then refer to, so children are added before
 * their parents. finish writes the containers, the offset table and the trailer, and uses the
 * writer up.
 */
#include "formats/archive/binaryplistwriter.h"

#include <QtEndian>
#include <cstring>

namespace {

// The smallest of 1, 2, 4 and 8 bytes that holds the value.
int bytesFor(quint64 value)
{
    // 255 still takes one byte, 256 takes two.
    if (value <= 0xFF)
        return 1;
    if (value <= 0xFFFF)
        return 2;
    if (value <= 0xFFFFFFFFu)
        return 4;
    return 8;
}

int log2Of(int bytes)
{
    // Meant for the widths bytesFor returns; anything else would count as eight.
    return bytes == 1 ? 0 : bytes == 2 ? 1 : bytes == 4 ? 2 : 3;
}

// Text that goes into a one-byte string. NUL goes into the two-byte form, which readers take
// with its length; a one-byte string is a C string to some of them and would end there.
bool isAscii(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() >= 0x80 || c.unicode() == 0)
            return false;
    return true;
}

} // namespace

BinaryPlistWriter::BinaryPlistWriter()
{
    std::memcpy(grow(8), "bplist00", 8);
}

void BinaryPlistWriter::reserve(qsizetype objects, qsizetype bytes)
{
    m_objects.reserve(size_t(objects));
    m_refs.reserve(size_t(objects) * 2);
    // Enlarges the buffer but not m_size, the part in use. Resizing can move the storage, so
    // m_data is read again.
    if (bytes > m_out.size()) {
        m_out.resize(bytes);
        m_data = m_out.data();
    }
}

void BinaryPlistWriter::growBuffer(qsizetype n)
{
    // Doubling keeps the copying small over many appends; an empty buffer starts at 4096 bytes, or
    // more if n needs it.
    m_out.resize(qMax(m_size + n, 2 * m_out.size() + 4096));
    m_data = m_out.data();
}

void BinaryPlistWriter::writeSized(quint64 value, int bytes)
{
    char* p = grow(bytes);
    // Filled from the last byte back, which makes it big-endian: 0x1234 in two bytes is 12 34.
    for (int i = bytes - 1; i >= 0; --i) {
        p[i] = char(value & 0xFF);
        value >>= 8;
    }
}

void BinaryPlistWriter::writeMarker(quint8 marker, quint64 length)
{
    // A length of 15 no longer fits, as that nibble announces a separate length. A string of 300
    // characters starts with 5F 11 01 2C.
    if (length < 15) {
        put(char(marker | quint8(length)));
        return;
    }
    put(char(marker | 0x0F));
    const int bytes = bytesFor(length);
    put(char(0x10 | log2Of(bytes)));
    writeSized(length, bytes);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addScalarHere()
{
    // Called before the object's bytes are written, since m_size is then its offset. Marker 0
    // tells finish that nothing is left to write.
    m_objects.push_back({quint64(m_size), 0, 0});
    return Ref(m_objects.size() - 1);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addString(const QString& value)
{
    if (const auto it = m_strings.constFind(value); it != m_strings.constEnd())
        return *it;
    const Ref ref = addScalarHere();
    writeString(value);
    m_strings.insert(value, ref);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addUnsharedString(const QString& value)
{
    // Neither looked up nor remembered, which spares the hash table a text not expected again; a
    // later addString of the same text writes it anew.
    const Ref ref = addScalarHere();
    writeString(value);
    return ref;
}

void BinaryPlistWriter::writeString(const QString& value)
{
    if (isAscii(value)) {
        writeMarker(0x50, quint64(value.size()));
        char* p = grow(value.size());
        for (const QChar c : value)
            *p++ = char(c.unicode());
    } else {
        // The length counts UTF-16 units, so the payload is twice as many bytes.
        writeMarker(0x60, quint64(value.size()));
        qToBigEndian<quint16>(value.utf16(), value.size(), grow(2 * value.size()));
    }
}

BinaryPlistWriter::Ref BinaryPlistWriter::addInteger(qint64 value)
{
    if (const auto it = m_integers.constFind(value); it != m_integers.constEnd())
        return *it;
    const Ref ref = addScalarHere();
    // One, two and four byte integers are unsigned; negative ones take all eight.
    const int bytes = value < 0 ? 8 : bytesFor(quint64(value));
    // The marker holds the width as a power of two: 200 becomes 10 C8, and -1 becomes 13 with
    // eight bytes FF.
    put(char(0x10 | log2Of(bytes)));
    writeSized(quint64(value), bytes);
    m_integers.insert(value, ref);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addReal(double value)
{
    const Ref ref = addScalarHere();
    quint64 bits;
    // Copies the bit pattern, so the value is kept exactly.
    std::memcpy(&bits, &value, sizeof bits);
    put(char(0x23));
    writeSized(bits, 8);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addBool(bool value)
{
    Ref& slot = m_bools[value ? 1 : 0];
    // ~Ref(0) means not written yet; each of the two values is written at most once.
    if (slot == ~Ref(0)) {
        slot = addScalarHere();
        put(char(value ? 0x09 : 0x08));
    }
    return slot;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addUid(quint64 value)
{
    // The table grows only with values close to what it holds, so that one far value cannot
    // make it large.
    const bool dense = value <= 2 * quint64(m_smallUids.size()) + 1024;
    if (dense) {
        // With an empty table 1024 is still dense, while 1025 goes to the hash. The table at least
        // doubles, so that rising values do not resize it each time.
        if (value >= m_smallUids.size())
            m_smallUids.resize(size_t(qMax<quint64>(value + 1, 2 * m_smallUids.size())), ~Ref(0));
        if (m_smallUids[value] != ~Ref(0))
            return m_smallUids[value];
        // Added while it was still far from the table's values.
        if (const auto it = m_uids.constFind(value); it != m_uids.constEnd())
            return m_smallUids[value] = *it;
    } else if (const auto it = m_uids.constFind(value); it != m_uids.constEnd()) {
        return *it;
    }
    const Ref ref = addScalarHere();
    const int bytes = bytesFor(value);
    // Unlike an integer's, this marker holds the width less one: 300 becomes 81 01 2C.
    put(char(0x80 | (bytes - 1)));
    writeSized(value, bytes);
    if (dense)
        m_smallUids[value] = ref;
    else
        m_uids.insert(value, ref);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addArray(const Ref* items, qsizetype count)
{
    // Until finish, the position of a container is the index of its first reference in m_refs, not
    // an offset.
    m_objects.push_back({quint64(m_refs.size()), quint32(count), 0xA0});
    m_refs.insert(m_refs.end(), items, items + count);
    return Ref(m_objects.size() - 1);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addDict(const std::pair<Ref, Ref>* entries,
                                                  qsizetype count)
{
    m_objects.push_back({quint64(m_refs.size()), quint32(count), 0xD0});
    // Keys first, then values, the order in which the file stores them.
    for (qsizetype i = 0; i < count; ++i)
        m_refs.push_back(entries[i].first);
    for (qsizetype i = 0; i < count; ++i)
        m_refs.push_back(entries[i].second);
    return Ref(m_objects.size() - 1);
}

QByteArray BinaryPlistWriter::finish(Ref top)
{
    const quint64 count = m_objects.size();
    // The largest reference is count - 1, so 256 objects still fit one-byte references and 257
    // need two.
    const int refBytes = bytesFor(count ? count - 1 : 0);
    // Containers are written now; each object's position becomes its offset in the file.
    for (Object& o : m_objects) {
        if (o.marker == 0)
            continue;
        // Saved before the position is overwritten, as the references are still found through it.
        const quint64 firstRef = o.position;
        o.position = quint64(m_size);
        writeMarker(o.marker, o.count);
        const quint64 refs = o.marker == 0xD0 ? 2 * quint64(o.count) : o.count;
        // Taken after writeMarker, which can move the buffer and would leave an earlier pointer
        // dangling.
        char* p = grow(qsizetype(refs) * refBytes);
        for (quint64 k = 0; k < refs; ++k) {
            quint64 v = m_refs[firstRef + k];
            for (int b = refBytes - 1; b >= 0; --b) {
                p[b] = char(v & 0xFF);
                v >>= 8;
            }
            p += refBytes;
        }
    }
    // Swapping frees the memory, which clear() would keep, before the buffer grows for the table.
    std::vector<Ref>().swap(m_refs);
    const quint64 tableOffset = quint64(m_size);
    // Each object starts before the table, so the width of the table's own offset holds them all.
    const int offsetBytes = bytesFor(tableOffset);
    // Makes room for the table and the 32 bytes of trailer at once; m_size is then set back so
    // that the writes below fill it.
    grow(qsizetype(count) * offsetBytes + 32);
    m_size = qsizetype(tableOffset);
    for (const Object& o : m_objects)
        writeSized(o.position, offsetBytes);
    std::memset(grow(6), 0, 6);
    put(char(offsetBytes));
    put(char(refBytes));
    writeSized(count, 8);
    writeSized(top, 8);
    writeSized(tableOffset, 8);
    // Cuts off the spare room left by growing or reserving, because readers look for the trailer
    // at the very end.
    m_out.truncate(m_size);
    return std::move(m_out);
}
