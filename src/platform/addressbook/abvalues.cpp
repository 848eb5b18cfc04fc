/*
 * Keeps the values of properties as a list of pairs, searched from the front. insert() looks for
 * the property before it appends, so each name occurs once and the list keeps the order of first
 * insertion.
 */
#include "platform/addressbook/abvalues.h"

ABValues::ABValues(std::initializer_list<std::pair<QString, QVariant>> values)
{
    for (const auto& [property, value] : values)
        insert(property, value);
}

qsizetype ABValues::find(const QString& property) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).first == property)
            return i;
    return -1;
}

QVariant ABValues::value(const QString& property) const
{
    const qsizetype i = find(property);
    return i >= 0 ? m_entries.at(i).second : QVariant();
}

void ABValues::insert(const QString& property, const QVariant& value)
{
    // A property already present keeps its place and only gets the new value.
    if (const qsizetype i = find(property); i >= 0)
        m_entries[i].second = value;
    else
        m_entries.append({property, value});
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
        out.append(e.first);
    return out;
}

bool ABValues::operator==(const ABValues& other) const
{
    // The order does not count. As names are unique, equal sizes and a match for each entry here
    // suffice; contains() tells a missing property from one stored with an invalid value.
    if (size() != other.size())
        return false;
    for (const auto& [property, value] : m_entries)
        if (!other.contains(property) || other.value(property) != value)
            return false;
    return true;
}
