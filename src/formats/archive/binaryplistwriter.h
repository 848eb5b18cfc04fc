#pragma once

// Writes a binary property list (bplist00) in time linear in its size. Objects are added
// bottom-up and referred to by the Ref that adding them returns; scalars are written at once
// and uniqued (an equal string, integer, boolean or UID is one object), containers are written
// when the list is finished, when the size of a reference is known.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <utility>
#include <vector>

class BinaryPlistWriter
{
public:
    using Ref = quint32;

    BinaryPlistWriter();

    // Room for about this many objects and bytes, so that a large list grows no buffer.
    void reserve(qsizetype objects, qsizetype bytes);

    Ref addString(const QString& value);
    // A string written as an object of its own, not looked up: for texts that rarely repeat,
    // where the look-up would cost more than it saves.
    Ref addUnsharedString(const QString& value);
    Ref addInteger(qint64 value);
    Ref addReal(double value);
    Ref addBool(bool value);
    Ref addUid(quint64 value);
    Ref addArray(const Ref* items, qsizetype count);
    Ref addArray(const std::vector<Ref>& items)
    {
        return addArray(items.data(), qsizetype(items.size()));
    }
    // Keys must be strings added through addString.
    Ref addDict(const std::pair<Ref, Ref>* entries, qsizetype count);
    Ref addDict(const std::vector<std::pair<Ref, Ref>>& entries)
    {
        return addDict(entries.data(), qsizetype(entries.size()));
    }

    qsizetype objectCount() const { return qsizetype(m_objects.size()); }

    // The whole file with the given top object. The writer is spent afterwards.
    QByteArray finish(Ref top);

private:
    struct Object
    {
        // For a scalar: its offset in m_out. For a container: its first entry in m_refs.
        quint64 position;
        quint32 count;
        quint8 marker; // 0 for a scalar already written, else 0xA0 or 0xD0
    };

    Ref addScalarHere();
    void writeString(const QString& value);
    void writeMarker(quint8 marker, quint64 length);
    void writeSized(quint64 value, int bytes);
    // Room for n more bytes at the end; returns where they go. The buffer grows geometrically
    // and is written through a plain pointer, which keeps the per-byte cost down.
    char* grow(qsizetype n)
    {
        if (m_size + n > m_out.size())
            growBuffer(n);
        char* p = m_data + m_size;
        m_size += n;
        return p;
    }
    void put(char c) { *grow(1) = c; }
    void growBuffer(qsizetype n);

    QByteArray m_out;
    char* m_data = nullptr;
    qsizetype m_size = 0;
    std::vector<Object> m_objects;
    std::vector<Ref> m_refs;
    QHash<QString, Ref> m_strings;
    QHash<qint64, Ref> m_integers;
    // UIDs are dense small numbers in a keyed archive: a table by value, a hash for the rest.
    std::vector<Ref> m_smallUids;
    QHash<quint64, Ref> m_uids;
    Ref m_bools[2] = {~Ref(0), ~Ref(0)};
};
