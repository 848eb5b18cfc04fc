#pragma once

// A list of values of one person property (e-mail addresses, other dates), each entry with a
// stable identifier and a label, and one entry marked as primary. A value type: a copy is the
// changeable copy, and a changed copy is stored back with ABPerson::setValue.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

class ABMultiValue
{
public:
    static constexpr qsizetype NotFound = -1;

    qsizetype count() const { return m_entries.size(); }
    QString identifierAtIndex(qsizetype index) const;
    qsizetype indexForIdentifier(const QString& identifier) const;
    QVariant valueAtIndex(qsizetype index) const;
    QString labelAtIndex(qsizetype index) const;
    // The identifier of the primary entry; empty when none is marked.
    QString primaryIdentifier() const { return m_primary; }

    bool replaceValueAtIndex(qsizetype index, const QVariant& value);
    void append(const QVariant& value, const QString& label, const QString& identifier);
    void setPrimaryIdentifier(const QString& identifier) { m_primary = identifier; }

    bool operator==(const ABMultiValue& other) const = default;

private:
    struct Entry
    {
        QString identifier;
        QString label;
        QVariant value;
        bool operator==(const Entry& other) const = default;
    };
    QList<Entry> m_entries;
    QString m_primary;
};

Q_DECLARE_METATYPE(ABMultiValue)
