#pragma once

// The plain values the card index is made of, written and read in the machine's own byte
// order (the header says which); shared by the parts of the index, never by anything else.

#include "addressbook/cardindex.h"

#include <QByteArray>
#include <QString>
#include <cstring>

namespace CardIndex::Coding {

// Reads plain values off the bytes; any read past the end turns it bad for good.
class Cursor
{
public:
    explicit Cursor(QByteArrayView bytes) : m_bytes(bytes) {}

    bool ok() const { return m_ok; }
    qsizetype position() const { return m_position; }
    // Within the bytes, checked by the caller.
    void skipTo(qsizetype position) { m_position = position; }
    qsizetype remaining() const { return m_bytes.size() - m_position; }

    template<typename T>
    T take()
    {
        T value{};
        if (!m_ok || remaining() < qsizetype(sizeof(T))) {
            m_ok = false;
            return value;
        }
        std::memcpy(&value, m_bytes.data() + m_position, sizeof(T));
        m_position += qsizetype(sizeof(T));
        return value;
    }
    QString text()
    {
        const quint32 units = take<quint32>();
        if (!m_ok || remaining() / 2 < qsizetype(units)) {
            m_ok = false;
            return {};
        }
        if (units == 0)
            return {};
        QString s(qsizetype(units), Qt::Uninitialized);
        std::memcpy(s.data(), m_bytes.data() + m_position, size_t(units) * 2);
        m_position += qsizetype(units) * 2;
        return s;
    }
    // A count of items that each take at least `least` bytes: one larger than what is left
    // cannot be right, and must not reserve memory for it.
    quint32 count(qsizetype least)
    {
        const quint32 n = take<quint32>();
        if (m_ok && remaining() / least < qsizetype(n))
            m_ok = false;
        return m_ok ? n : 0;
    }
    VCardPersonDates::Day day()
    {
        VCardPersonDates::Day d;
        d.year = take<qint64>();
        d.month = take<qint64>();
        d.day = take<qint64>();
        return d;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_position = 0;
    bool m_ok = true;
};

template<typename T>
void put(QByteArray& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), qsizetype(sizeof(T)));
}

inline void putText(QByteArray& out, const QString& s)
{
    put<quint32>(out, quint32(s.size()));
    out.append(reinterpret_cast<const char*>(s.constData()), s.size() * 2);
}

// The address book's part of a record (cardindexbook.cpp); false when a value is of a kind
// the index does not hold.
bool putBook(QByteArray& out, const BookFile& book);
// The part of a record of `cards` cards; nullopt when it does not decode.
std::optional<BookFile> takeBook(Cursor& c, quint32 cards);

} // namespace CardIndex::Coding
