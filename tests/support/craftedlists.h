#pragma once

// Binary list files put together object by object, for the forms no writer makes: objects
// that share their bytes, references and offsets of any width, the older spelling of a list.

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

// A binary property list written object by object, with references and offsets as wide as
// asked; objects may share their bytes (one offset for many numbers).
class WidePlist
{
public:
    WidePlist(int refBytes, int offsetBytes) : m_ref(refBytes), m_offset(offsetBytes) {}

    int add(const QByteArray& object)
    {
        m_offsets.push_back(qint64(m_body.size()));
        m_body.append(object);
        return int(m_offsets.size() - 1);
    }
    // count more numbers for the bytes of object `of`.
    int alias(int of, int count)
    {
        const int first = int(m_offsets.size());
        m_offsets.insert(m_offsets.end(), size_t(count), m_offsets[size_t(of)]);
        return first;
    }
    static QByteArray sized(quint64 v, int bytes)
    {
        QByteArray o;
        for (int k = bytes - 1; k >= 0; --k)
            o.append(k < 8 ? char(v >> (8 * k)) : char(0));
        return o;
    }
    static QByteArray withLength(int high, quint64 length)
    {
        if (length < 15)
            return QByteArray(1, char((high << 4) | int(length)));
        return QByteArray(1, char((high << 4) | 0x0F)) + char(0x13) + sized(length, 8);
    }
    static QByteArray ascii(const QByteArray& text)
    {
        return withLength(5, quint64(text.size())) + text;
    }
    static QByteArray uid(quint64 v) { return QByteArray(1, char(0x82)) + sized(v, 3); }
    QByteArray refs(int high, const std::vector<int>& items) const
    {
        return withLength(high, items.size()) + refBytes(items);
    }
    QByteArray dict(const std::vector<std::pair<int, int>>& entries) const
    {
        std::vector<int> all;
        for (const auto& e : entries)
            all.push_back(e.first);
        for (const auto& e : entries)
            all.push_back(e.second);
        return withLength(0xD, entries.size()) + refBytes(all);
    }
    QByteArray refBytes(const std::vector<int>& items) const
    {
        QByteArray o;
        o.reserve(qsizetype(items.size()) * m_ref);
        for (const int r : items)
            o.append(sized(quint64(r), m_ref));
        return o;
    }

    QByteArray finish(int top, int trailerRefBytes = 0) const
    {
        QByteArray out("bplist00");
        out.reserve(8 + m_body.size() + qsizetype(m_offsets.size()) * m_offset + 32);
        out.append(m_body);
        const quint64 table = quint64(out.size());
        for (const qint64 o : m_offsets)
            out.append(sized(quint64(o + 8), m_offset));
        QByteArray trailer(32, '\0');
        trailer[6] = char(m_offset);
        trailer[7] = char(trailerRefBytes ? trailerRefBytes : m_ref);
        trailer.replace(8, 8, sized(m_offsets.size(), 8));
        trailer.replace(16, 8, sized(quint64(top), 8));
        trailer.replace(24, 8, sized(table, 8));
        return out + trailer;
    }
    // For offsets that must point anywhere, the header included.
    void setOffset(int index, qint64 absolute) { m_offsets[size_t(index)] = absolute - 8; }

private:
    int m_ref;
    int m_offset;
    QByteArray m_body;
    std::vector<qint64> m_offsets;
};

// A list archive of `records` Birthday records whose object numbers all point at the bytes of
// one record with a name of `nameLength` characters, each listed once; or, with oldSpelling, a
// list of `records` records of their own whose elements are "NS.object.0", "NS.object.1", …
QByteArray crowdedList(int records, int nameLength, bool oldSpelling = false);
