#pragma once

// Reads a binary property list (bplist00) straight from its bytes: an object is its number in
// the file's offset table, and nothing is copied until the caller asks for a value. Answers as
// libplist 2.2 does for the same bytes (texts compared as C strings, UTF-16 converted as it
// converts). It relies on PlistCheck::isSafeToParse having accepted the data: every object
// reachable from the top is then well formed and within the data.

#include "formats/archive/bigendian.h"
#include "formats/archive/plistaccess.h"

#include <QByteArray>
#include <QtEndian>
#include <cstring>
#include <functional>

class BinaryPlistReader
{
public:
    using Node = quint32;
    static constexpr Node Null = ~Node(0);

    // The data is not copied and must outlive the reader. False when it has no binary trailer.
    bool open(const QByteArray& data);
    Node top() const { return m_top; }

    PlistNodeType type(Node node) const
    {
        if (node == Null)
            return PlistNodeType::Other;
        static constexpr PlistNodeType byNibble[16] = {
            PlistNodeType::Other,  PlistNodeType::Integer, PlistNodeType::Other,
            PlistNodeType::Other,  PlistNodeType::Other,   PlistNodeType::String,
            PlistNodeType::String, PlistNodeType::Other,   PlistNodeType::Uid,
            PlistNodeType::Other,  PlistNodeType::Array,   PlistNodeType::Other,
            PlistNodeType::Array,  PlistNodeType::Dict,    PlistNodeType::Other,
            PlistNodeType::Other};
        const uchar m = *at(node);
        if (m == 0x08 || m == 0x09)
            return PlistNodeType::Boolean;
        return byNibble[m >> 4];
    }
    // Inline, so that the length of a literal key is known when compiling.
    Node dictItem(Node dict, const char* key) const
    {
        return dictItem(dict, key, std::strlen(key));
    }
    Node dictItem(Node dict, const char* key, size_t length) const;
    // out[i] = dictItem(dict, keys[i]); one pass over the entries for up to eight keys.
    void dictItems(Node dict, const char* const* keys, size_t count, Node* out) const;
    quint64 dictSize(Node dict) const { return marker(dict) >> 4 == 0xD ? object(dict).length : 0; }
    QString string(Node node) const;
    bool stringEquals(Node node, const char* text) const;
    quint64 uid(Node node) const;
    quint64 integer(Node node) const;
    bool boolean(Node node) const { return marker(node) == 0x09; }
    void arrayItems(Node array, std::vector<Node>* out) const;
    // Every entry in order, its key as libplist compares it (up to its first NUL).
    void dictEntries(Node dict, const std::function<void(QByteArrayView, Node)>& each) const;

private:
    struct Object
    {
        const uchar* payload;
        quint64 length;
        uchar marker;
    };

    static quint64 sized(const uchar* p, int bytes) { return readBigEndian(p, bytes); }
    const uchar* at(Node node) const
    {
        return m_data + sized(m_table + quint64(node) * quint64(m_offsetBytes), m_offsetBytes);
    }
    uchar marker(Node node) const { return node == Null ? 0 : *at(node); }
    Node ref(const uchar* p) const { return Node(sized(p, m_refBytes)); }
    Object object(Node node) const;
    bool keyEquals(Node key, const char* text, size_t length) const;
    // Key texts get small numbers, so that a look-up compares numbers, not texts: writers
    // share one object per key, and a dictionary's keys are nearly always the same few.
    quint8 internedText(const char* text, size_t length) const;
    quint8 keyNumber(Node key) const;
    // internedText for a key asked for, through a small cache: the same dozen keys are asked
    // for again and again.
    quint8 askedNumber(const char* text, size_t length) const;
    static constexpr quint8 Unknown = 0, NotInterned = 0xFF;
    static constexpr size_t MaxBatch = 8;
    // A UTF-16 text converted to UTF-8 the way libplist converts it.
    QByteArray utf8Of(const Object& o) const;

    const uchar* m_data = nullptr;
    const uchar* m_table = nullptr;
    int m_offsetBytes = 0;
    int m_refBytes = 0;
    Node m_top = Null;
    quint64 m_count = 0;
    mutable std::vector<quint8> m_keyNumbers; // by object, Unknown until first seen as a key
    mutable std::vector<QByteArray> m_texts;  // by number - 1
    mutable quint8 m_slots[512] = {};         // hash of a text -> its number
    struct Asked
    {
        quint64 prefix = 0; // the first eight bytes
        size_t length = 0;
        quint8 number = Unknown;
    };
    mutable Asked m_asked[64]; // 32 sets of two ways
};

inline BinaryPlistReader::Object BinaryPlistReader::object(Node node) const
{
    const uchar* p = at(node);
    Object o{p + 1, quint64(*p & 0x0F), *p};
    const int high = *p >> 4;
    const bool counted =
        high == 0x4 || high == 0x5 || high == 0x6 || high == 0xA || high == 0xC || high == 0xD;
    if (counted && o.length == 0x0F) {
        const int bytes = 1 << (o.payload[0] & 0x0F);
        o.length = sized(o.payload + 1, bytes);
        o.payload += 1 + bytes;
    }
    return o;
}

// Inline, as every reference and every number of a record is read through these: a UID's and
// an integer's size is in the marker itself.
inline quint64 BinaryPlistReader::uid(Node node) const
{
    const uchar* p = at(node);
    // n + 1 bytes, of which libplist takes the last eight.
    const quint64 bytes = quint64(*p & 0x0F) + 1;
    const int used = int(qMin<quint64>(bytes, 8));
    return sized(p + 1 + bytes - quint64(used), used);
}

inline quint64 BinaryPlistReader::integer(Node node) const
{
    const uchar* p = at(node);
    const int bytes = 1 << (*p & 0x0F);
    const int used = qMin(bytes, 8);
    return sized(p + 1 + (bytes - used), used);
}
