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

    Ref addString(const QString& value);
    Ref addInteger(qint64 value);
    Ref addReal(double value);
    Ref addBool(bool value);
    Ref addUid(quint64 value);
    Ref addArray(const Ref* items, qsizetype count);
    Ref addArray(const std::vector<Ref>& items) { return addArray(items.data(), qsizetype(items.size())); }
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
    void writeMarker(quint8 marker, quint64 length);
    void writeSized(quint64 value, int bytes);

    QByteArray m_out;
    std::vector<Object> m_objects;
    std::vector<Ref> m_refs;
    QHash<QString, Ref> m_strings;
    QHash<qint64, Ref> m_integers;
    QHash<quint64, Ref> m_uids;
    Ref m_bools[2] = {~Ref(0), ~Ref(0)};
};
