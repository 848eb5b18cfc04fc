/*
 * Finds objects through the offset table and decodes them in place. open takes the layout from the
 * trailer and must come first; after that a look-up goes from a node to its marker, length and
 * payload, and follows the references stored there. Dictionary look-ups turn both the stored keys
 * and the wanted key into small numbers and fall back to comparing texts when a key has none.
 * Those numbers live in mutable caches, so even const calls write to the reader, and two threads
 * must not share one without a lock.
 */
#include "formats/archive/binaryplistreader.h"

#include <algorithm>
#include <cstring>
#include <iterator>

bool BinaryPlistReader::open(const QByteArray& data)
{
    // Eight bytes of header and 32 of trailer are the least a file can have.
    if (data.size() < 8 + 32 || !data.startsWith("bplist00"))
        return false;
    m_data = reinterpret_cast<const uchar*>(data.constData());
    // The trailer gives the width of a table offset (byte 6), the width of a reference (7), then
    // as eight-byte numbers the object count (8), the top object (16) and the table's position
    // (24).
    const uchar* trailer = m_data + data.size() - 32;
    m_offsetBytes = trailer[6];
    m_refBytes = trailer[7];
    m_count = sized(trailer + 8, 8);
    m_top = Node(sized(trailer + 16, 8));
    // The caches go together: m_slots, m_asked and m_keyNumbers all hold numbers that index
    // m_texts, and would point at the wrong texts if one of them survived a new file.
    m_keyNumbers.clear();
    m_texts.clear();
    std::fill(std::begin(m_asked), std::end(m_asked), Asked());
    std::fill(std::begin(m_slots), std::end(m_slots), quint8(0));
    m_table = m_data + sized(trailer + 24, 8);
    return true;
}

bool BinaryPlistReader::keyEquals(Node key, const char* text, size_t length) const
{
    const uchar* p = at(key);
    const uchar m = *p;
    if ((m >> 4) == 0x5 && (m & 0x0F) != 0x0F) {
        // Short ASCII, nearly every key: a C-string comparison of the stored bytes.
        const size_t n = m & 0x0F;
        // The stored key may be longer if a NUL follows the wanted text: "ab\0c" equals "ab",
        // while "abc" does not.
        return n >= length && std::memcmp(p + 1, text, length) == 0 &&
               (n == length || p[1 + length] == 0);
    }
    // A low nibble of 15 means that the length is stored after the marker, which object() decodes.
    if ((m >> 4) == 0x5) {
        const Object o = object(key);
        return o.length >= length && std::memcmp(o.payload, text, length) == 0 &&
               (o.length == length || o.payload[length] == 0);
    }
    return stringEquals(key, text);
}

// Returns the number of a text, giving it the next free one when it is new. Two texts that both
// have numbers are equal exactly when the numbers are. NotInterned is the answer for a text over
// 32 bytes, or for a new one once 254 are held.
quint8 BinaryPlistReader::internedText(const char* text, size_t length) const
{
    if (length > 32)
        return NotInterned;
    // FNV-1a, with linear probing from the slot it gives. Texts are not removed one by one, so an
    // empty slot proves that the text is new.
    quint32 h = 2166136261u;
    for (size_t i = 0; i < length; ++i)
        h = (h ^ uchar(text[i])) * 16777619u;
    for (quint32 probe = 0; probe < std::size(m_slots); ++probe) {
        quint8& slot = m_slots[(h + probe) % std::size(m_slots)];
        if (slot == Unknown) {
            // Numbers run from 1 to 254, as 0 and 255 have meanings of their own. At most 254 of
            // the 512 slots are thus filled, and the probing always meets the text or an empty
            // slot.
            if (m_texts.size() >= NotInterned - 1)
                return NotInterned;
            m_texts.emplace_back(text, qsizetype(length));
            slot = quint8(m_texts.size());
            return slot;
        }
        const QByteArray& known = m_texts[slot - 1];
        if (size_t(known.size()) == length && std::memcmp(known.constData(), text, length) == 0)
            return slot;
    }
    return NotInterned;
}

quint8 BinaryPlistReader::keyNumber(Node key) const
{
    // Sized at the first look-up, so that a reader that never looks up a key does not pay for it.
    if (m_keyNumbers.empty())
        m_keyNumbers.assign(m_count, Unknown);
    // The reference stays valid through internedText, which changes m_texts and m_slots but not
    // this vector. NotInterned is stored as well, so a long key is measured once.
    quint8& number = m_keyNumbers[key];
    if (number != Unknown)
        return number;
    // The key's text as libplist compares it: up to its first NUL.
    const Object o = object(key);
    if ((o.marker >> 4) == 0x5) {
        const void* nul = std::memchr(o.payload, 0, size_t(o.length));
        const size_t n =
            nul ? size_t(static_cast<const uchar*>(nul) - o.payload) : size_t(o.length);
        number = internedText(reinterpret_cast<const char*>(o.payload), n);
    } else {
        const QByteArray utf8 = utf8Of(o);
        number = internedText(utf8.constData(), std::strlen(utf8.constData()));
    }
    return number;
}

quint8 BinaryPlistReader::askedNumber(const char* text, size_t length) const
{
    // Built in a register: a short copy to memory read back whole stalls on every call.
    quint64 prefix = 0;
    // The first byte lands in the lowest place: "ab" gives 0x6261. Up to eight bytes, prefix and
    // length together are the whole text, and only longer ones need the memcmp below.
    for (size_t i = 0, n = qMin<size_t>(length, 8); i < n; ++i)
        prefix |= quint64(uchar(text[i])) << (8 * i);
    // Two ways per set: the dozen keys asked for again and again must not evict each other.
    const size_t set =
        size_t(((prefix ^ (length * 0xFF51AFD7ED558CCDull)) * 0x9E3779B97F4A7C15ull) >> 59) * 2;
    for (size_t way = 0; way < 2; ++way) {
        const Asked& cached = m_asked[set + way];
        if (cached.number != Unknown && cached.prefix == prefix && cached.length == length &&
            (length <= 8 ||
             std::memcmp(m_texts[cached.number - 1].constData() + 8, text + 8, length - 8) == 0))
            return cached.number;
    }
    const quint8 number = internedText(text, length);
    if (number != NotInterned) {
        // The first way keeps its text until the next open; later texts of the same set replace
        // each other in the second.
        Asked& slot = m_asked[set].number == Unknown ? m_asked[set] : m_asked[set + 1];
        slot = Asked{prefix, length, number};
    }
    return number;
}

BinaryPlistReader::Node BinaryPlistReader::dictItem(Node dict, const char* key, size_t length) const
{
    if (marker(dict) >> 4 != 0xD)
        return Null;
    const Object o = object(dict);
    const quint8 wanted = askedNumber(key, length);
    const quint64 step = quint64(m_refBytes);
    for (quint64 i = 0; i < o.length; ++i) {
        // All key references come first, then all value references in the same order. With three
        // entries and two-byte references, key 1 is at byte 2 and its value at (3 + 1) * 2 = 8.
        const Node k = ref(o.payload + i * step);
        const quint8 number = keyNumber(k);
        // Without a number on both sides only the texts can decide.
        const bool equal = number == NotInterned || wanted == NotInterned
                               ? keyEquals(k, key, length)
                               : number == wanted;
        if (equal)
            return ref(o.payload + (o.length + i) * step);
    }
    return Null;
}

void BinaryPlistReader::dictItems(Node dict, const char* const* keys, size_t count, Node* out) const
{
    // The arrays below have room for MaxBatch keys, so a larger request is answered key by key.
    if (count > MaxBatch) {
        for (size_t j = 0; j < count; ++j)
            out[j] = dictItem(dict, keys[j]);
        return;
    }
    std::fill(out, out + count, Null);
    if (marker(dict) >> 4 != 0xD)
        return;
    const Object o = object(dict);
    size_t lengths[MaxBatch];
    quint8 wanted[MaxBatch];
    for (size_t j = 0; j < count; ++j) {
        lengths[j] = std::strlen(keys[j]);
        wanted[j] = askedNumber(keys[j], lengths[j]);
    }
    const quint64 step = quint64(m_refBytes);
    size_t missing = count;
    for (quint64 i = 0; i < o.length && missing > 0; ++i) {
        const Node k = ref(o.payload + i * step);
        const quint8 number = keyNumber(k);
        for (size_t j = 0; j < count; ++j) {
            // The first match stays when a key occurs twice in the dictionary, as in dictItem. The
            // loop goes on after a match, so a key asked for twice is answered in both places.
            if (out[j] != Null)
                continue;
            const bool equal = number == NotInterned || wanted[j] == NotInterned
                                   ? keyEquals(k, keys[j], lengths[j])
                                   : number == wanted[j];
            if (equal) {
                out[j] = ref(o.payload + (o.length + i) * step);
                --missing;
            }
        }
    }
}

QByteArray BinaryPlistReader::utf8Of(const Object& o) const
{
    QByteArray out;
    // Three bytes per unit are enough: a surrogate pair takes four for its two units.
    out.reserve(qsizetype(o.length * 3));
    bool lead = false;
    quint32 w = 0;
    for (quint64 i = 0; i < o.length; ++i) {
        const quint32 wc = (quint32(o.payload[2 * i]) << 8) | o.payload[2 * i + 1];
        if (wc >= 0xD800 && wc <= 0xDBFF) {
            // A second lead in a row is dropped together with the first.
            if (!lead) {
                lead = true;
                // The low ten bits are left zero for the trail to fill in. D83D DE00 gives 0x1F400
                // here, 0x1F600 with the trail, and the bytes F0 9F 98 80.
                w = 0x010000 + ((wc & 0x3FF) << 10);
            } else {
                lead = false;
            }
        } else if (wc >= 0xDC00 && wc <= 0xDFFF) {
            // A trail without a lead is dropped; a lead stays pending across other units.
            if (lead) {
                lead = false;
                w |= wc & 0x3FF;
                out.append(char(0xF0 + ((w >> 18) & 0x07)));
                out.append(char(0x80 + ((w >> 12) & 0x3F)));
                out.append(char(0x80 + ((w >> 6) & 0x3F)));
                out.append(char(0x80 + (w & 0x3F)));
            }
        } else if (wc >= 0x800) {
            // For example 20AC becomes E2 82 AC.
            out.append(char(0xE0 + ((wc >> 12) & 0x0F)));
            out.append(char(0x80 + ((wc >> 6) & 0x3F)));
            out.append(char(0x80 + (wc & 0x3F)));
        } else if (wc >= 0x80) {
            out.append(char(0xC0 + ((wc >> 6) & 0x1F)));
            out.append(char(0x80 + (wc & 0x3F)));
        } else {
            out.append(char(wc & 0x7F));
        }
    }
    return out;
}

QString BinaryPlistReader::string(Node node) const
{
    // The node must be a string: its type is not tested, and anything but a 0x5 marker is read as
    // UTF-16.
    const Object o = object(node);
    if ((o.marker >> 4) == 0x5) {
        // Kept as a C string: the text ends at its first NUL.
        const void* nul = std::memchr(o.payload, 0, size_t(o.length));
        const qsizetype n =
            nul ? qsizetype(static_cast<const uchar*>(nul) - o.payload) : qsizetype(o.length);
        return textOfUtf8(reinterpret_cast<const char*>(o.payload), n);
    }
    bool surrogates = false;
    // The top five bits of the high byte are the same for D8 to DF, so this finds leads and trails
    // alike.
    for (quint64 i = 0; i < o.length && !surrogates; ++i)
        surrogates = (o.payload[2 * i] & 0xF8) == 0xD8;
    if (surrogates) { // unpaired ones are dropped as libplist drops them
        const QByteArray utf8 = utf8Of(o);
        return textOfUtf8(utf8.constData(), utf8.size());
    }
    // Without surrogates each unit is a character, and a NUL among them is kept.
    QString s(qsizetype(o.length), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(s.data());
    for (quint64 i = 0; i < o.length; ++i)
        d[i] = char16_t((o.payload[2 * i] << 8) | o.payload[2 * i + 1]);
    return s;
}

bool BinaryPlistReader::stringEquals(Node node, const char* text) const
{
    // Null has the type Other, so a failed look-up can be passed in directly.
    if (type(node) != PlistNodeType::String)
        return false;
    const Object o = object(node);
    const size_t length = std::strlen(text);
    if ((o.marker >> 4) == 0x5)
        return o.length >= length && std::memcmp(o.payload, text, length) == 0 &&
               (o.length == length || o.payload[length] == 0);
    const QByteArray utf8 = utf8Of(o);
    return std::strcmp(utf8.constData(), text) == 0;
}

void BinaryPlistReader::arrayItems(Node array, std::vector<Node>* out) const
{
    if (type(array) != PlistNodeType::Array)
        return;
    const Object o = object(array);
    // Items are appended to what the vector already holds.
    out->reserve(out->size() + o.length);
    const quint64 step = quint64(m_refBytes);
    for (quint64 i = 0; i < o.length; ++i)
        out->push_back(ref(o.payload + i * step));
}

void BinaryPlistReader::dictEntries(Node dict,
                                    const std::function<void(QByteArrayView, Node)>& each) const
{
    if (marker(dict) >> 4 != 0xD)
        return;
    const Object o = object(dict);
    const quint64 step = quint64(m_refBytes);
    for (quint64 i = 0; i < o.length; ++i) {
        const Node k = ref(o.payload + i * step);
        const Node v = ref(o.payload + (o.length + i) * step);
        const Object key = object(k);
        if ((key.marker >> 4) == 0x5) {
            const void* nul = std::memchr(key.payload, 0, size_t(key.length));
            const qsizetype n = nul ? qsizetype(static_cast<const uchar*>(nul) - key.payload)
                                    : qsizetype(key.length);
            // The view points into the file's data and has no NUL at its end. In the other branch
            // it points into a temporary, so the callback must copy a key it wants to keep.
            each(QByteArrayView(reinterpret_cast<const char*>(key.payload), n), v);
        } else {
            const QByteArray utf8 = utf8Of(key);
            each(QByteArrayView(utf8.constData(), qsizetype(std::strlen(utf8.constData()))), v);
        }
    }
}
