#pragma once

// The property values of one person: a small flat map. A person has a dozen values at most,
// and a hash table would cost several kilobytes each for ten thousand people. Property names
// are held once for the whole program, each entry pointing at its name.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <utility>

class ABValues
{
public:
    ABValues() = default;
    ABValues(std::initializer_list<std::pair<QString, QVariant>> values);

    // An invalid QVariant when there is none.
    QVariant value(const QString& property) const;
    bool contains(const QString& property) const { return find(property) >= 0; }
    void insert(const QString& property, const QVariant& value);
    void remove(const QString& property);
    qsizetype size() const { return m_entries.size(); }
    QStringList properties() const;
    void squeeze() { m_entries.squeeze(); }

    // For a reader that makes many people's values of the same few properties: the name as
    // held for the whole program, looked up once, and a value appended under it without the
    // lookups insert() makes (the caller knows the property is not there yet).
    static const QString* internedName(const QString& property) { return intern(property); }
    void reserve(qsizetype size) { m_entries.reserve(size); }
    void appendNew(const QString* internedProperty, QVariant value)
    {
        m_entries.append({internedProperty, std::move(value)});
    }

    // The same properties with equal values, in any order.
    bool operator==(const ABValues& other) const;

private:
    struct Entry
    {
        const QString* property; // interned: lives as long as the program
        QVariant value;
    };
    qsizetype find(const QString& property) const;
    static const QString* intern(const QString& property);

    QList<Entry> m_entries;
};
