#include "addressbook/abvalues.h"

#include <QHashFunctions>
#include <QMutex>
#include <unordered_set>

ABValues::ABValues(std::initializer_list<std::pair<QString, QVariant>> values)
{
    for (const auto& [property, value] : values)
        insert(property, value);
}

const QString* ABValues::intern(const QString& property)
{
    // The names are the built-in properties and the few custom ones a program adds, while
    // every person holds a dozen values: a name per value would be a third of the map. The set
    // is never freed (its nodes stay where they are, even when it grows), so that a pointer
    // into it holds from any thread, and at exit, for as long as a value lives.
    struct Hash
    {
        size_t operator()(const QString& s) const { return qHash(s); }
    };
    static QMutex mutex;
    static auto* names = new std::unordered_set<QString, Hash>();
    const QMutexLocker lock(&mutex);
    return &*names->insert(property).first;
}

qsizetype ABValues::find(const QString& property) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (*m_entries.at(i).property == property)
            return i;
    return -1;
}

QVariant ABValues::value(const QString& property) const
{
    const qsizetype i = find(property);
    return i >= 0 ? m_entries.at(i).value : QVariant();
}

void ABValues::insert(const QString& property, const QVariant& value)
{
    if (const qsizetype i = find(property); i >= 0)
        m_entries[i].value = value;
    else
        m_entries.append({intern(property), value});
}

void ABValues::remove(const QString& property)
{
    if (const qsizetype i = find(property); i >= 0)
        m_entries.remove(i);
}

QStringList ABValues::properties() const
{
    QStringList out;
    for (const auto& e : m_entries)
        out.append(*e.property);
    return out;
}

bool ABValues::operator==(const ABValues& other) const
{
    if (size() != other.size())
        return false;
    for (const auto& [property, value] : m_entries)
        if (!other.contains(*property) || other.value(*property) != value)
            return false;
    return true;
}
