/*
 * Builds a binary property list in one growing buffer. Scalars go into the buffer as they are
 * added, while arrays and dictionaries only note their references in m_refs, because the width of
 * a reference depends on the final number of objects. A Ref is an index into m_objects, so
 * children must be added before the container that names them. Calling finish then appends the
 * containers, the offset table and the trailer, and moves the buffer out, so it must be the last
 * call.
 */
#include "platform/archive/binaryplistwriter.h"

#include <QtEndian>

#include <cstring>

namespace {

// The smallest of 1, 2, 4 and 8 bytes that holds the value.
int bytesFor(quint64 value)
{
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
    return bytes == 1 ? 0 : bytes == 2 ? 1 : bytes == 4 ? 2 : 3;
}

bool isAscii(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

BinaryPlistWriter::BinaryPlistWriter()
{
    m_out.reserve(4096);
    m_out.append("bplist00", 8);
}

void BinaryPlistWriter::writeSized(quint64 value, int bytes)
{
    char buf[8];
    // Filled from the last byte backwards, which gives big-endian order on any machine: 300 in two
    // bytes becomes 01 2C.
    for (int i = bytes - 1; i >= 0; --i) {
        buf[i] = char(value & 0xFF);
        value >>= 8;
    }
    m_out.append(buf, bytes);
}

void BinaryPlistWriter::writeMarker(quint8 marker, quint64 length)
{
    // The low four bits hold lengths up to 14; the value 15 means that the length follows as an
    // integer object. A string of 300 ASCII characters thus starts with 5F 11 01 2C.
    if (length < 15) {
        m_out.append(char(marker | quint8(length)));
        return;
    }
    m_out.append(char(marker | 0x0F));
    const int bytes = bytesFor(length);
    m_out.append(char(0x10 | log2Of(bytes)));
    writeSized(length, bytes);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addScalarHere()
{
    // Records the current end of the buffer as the object's offset, so it must run before the
    // first byte of the scalar is appended. The marker 0 tells finish that the object is already
    // written.
    m_objects.push_back({quint64(m_out.size()), 0, 0});
    return Ref(m_objects.size() - 1);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addString(const QString& value)
{
    if (const auto it = m_strings.constFind(value); it != m_strings.constEnd())
        return *it;
    const Ref ref = addScalarHere();
    if (isAscii(value)) {
        writeMarker(0x50, quint64(value.size()));
        const qsizetype at = m_out.size();
        m_out.resize(at + value.size());
        char* p = m_out.data() + at;
        for (const QChar c : value)
            *p++ = char(c.unicode());
    } else {
        // The length counts UTF-16 units, not bytes or characters: a character outside the basic
        // plane counts as 2 and takes four bytes.
        writeMarker(0x60, quint64(value.size()));
        const qsizetype at = m_out.size();
        m_out.resize(at + 2 * value.size());
        qToBigEndian<quint16>(value.utf16(), value.size(), m_out.data() + at);
    }
    m_strings.insert(value, ref);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addInteger(qint64 value)
{
    if (const auto it = m_integers.constFind(value); it != m_integers.constEnd())
        return *it;
    const Ref ref = addScalarHere();
    // One, two and four byte integers are unsigned; negative ones take all eight.
    const int bytes = value < 0 ? 8 : bytesFor(quint64(value));
    m_out.append(char(0x10 | log2Of(bytes)));
    writeSized(quint64(value), bytes);
    m_integers.insert(value, ref);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addReal(double value)
{
    // Reals are not looked up first: adding the same value twice makes two objects.
    const Ref ref = addScalarHere();
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    m_out.append(char(0x23));
    writeSized(bits, 8);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addBool(bool value)
{
    Ref& slot = m_bools[value ? 1 : 0];
    // All bits set marks a boolean not written yet; 0 would not do, as it is a valid Ref.
    if (slot == ~Ref(0)) {
        slot = addScalarHere();
        m_out.append(char(value ? 0x09 : 0x08));
    }
    return slot;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addUid(quint64 value)
{
    if (const auto it = m_uids.constFind(value); it != m_uids.constEnd())
        return *it;
    const Ref ref = addScalarHere();
    const int bytes = bytesFor(value);
    // Unlike integers, a UID marker stores the byte count less one, not its logarithm: four bytes
    // give 0x83.
    m_out.append(char(0x80 | (bytes - 1)));
    writeSized(value, bytes);
    m_uids.insert(value, ref);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addArray(const Ref* items, qsizetype count)
{
    m_objects.push_back({quint64(m_refs.size()), quint32(count), 0xA0});
    m_refs.insert(m_refs.end(), items, items + count);
    return Ref(m_objects.size() - 1);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addDict(const std::pair<Ref, Ref>* entries,
                                                  qsizetype count)
{
    m_objects.push_back({quint64(m_refs.size()), quint32(count), 0xD0});
    // All keys come first, then all values in the same order, so two entries are stored as k1 k2
    // v1 v2. The count stays the number of pairs, and finish doubles it to get the number of
    // references.
    for (qsizetype i = 0; i < count; ++i)
        m_refs.push_back(entries[i].first);
    for (qsizetype i = 0; i < count; ++i)
        m_refs.push_back(entries[i].second);
    return Ref(m_objects.size() - 1);
}

QByteArray BinaryPlistWriter::finish(Ref top)
{
    const quint64 count = m_objects.size();
    // The width must fit the highest index, not the count: 256 objects still use one-byte
    // references, 257 need two.
    const int refBytes = bytesFor(count ? count - 1 : 0);
    std::vector<quint64> offsets(count);
    for (quint64 i = 0; i < count; ++i) {
        const Object& o = m_objects[i];
        if (o.marker == 0) {
            offsets[i] = o.position;
            continue;
        }
        offsets[i] = quint64(m_out.size());
        writeMarker(o.marker, o.count);
        const quint64 refs = o.marker == 0xD0 ? 2 * quint64(o.count) : o.count;
        const qsizetype at = m_out.size();
        m_out.resize(at + qsizetype(refs) * refBytes);
        char* p = m_out.data() + at;
        for (quint64 k = 0; k < refs; ++k) {
            quint64 v = m_refs[o.position + k];
            for (int b = refBytes - 1; b >= 0; --b) {
                p[b] = char(v & 0xFF);
                v >>= 8;
            }
            p += refBytes;
        }
    }
    const quint64 tableOffset = quint64(m_out.size());
    // Every object starts before the table, so a width that holds the table's own offset holds all
    // the others.
    const int offsetBytes = bytesFor(tableOffset);
    m_out.reserve(m_out.size() + qsizetype(count) * offsetBytes + 32);
    for (quint64 offset : offsets)
        writeSized(offset, offsetBytes);
    // The trailer has a fixed size of 32 bytes: these 6, two widths of one byte each, and three
    // numbers of eight bytes.
    const char unused[6] = {0, 0, 0, 0, 0, 0};
    m_out.append(unused, 6);
    m_out.append(char(offsetBytes));
    m_out.append(char(refBytes));
    writeSized(count, 8);
    writeSized(top, 8);
    writeSized(tableOffset, 8);
    return std::move(m_out);
}
