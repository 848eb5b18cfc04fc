/*
 * Keeps the entries in one list in the order they were appended, so an index from
 * indexForIdentifier, NotFound included, can go straight to the other methods, which answer an
 * index out of range with an empty result or false.
 */
#include "addressbook/abmultivalue.h"

QString ABMultiValue::identifierAtIndex(qsizetype index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).identifier : QString();
}

qsizetype ABMultiValue::indexForIdentifier(const QString& identifier) const
{
    // Duplicates are not refused by append, so the first match wins.
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).identifier == identifier)
            return i;
    return NotFound;
}

QVariant ABMultiValue::valueAtIndex(qsizetype index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).value : QVariant();
}

QString ABMultiValue::labelAtIndex(qsizetype index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).label : QString();
}

bool ABMultiValue::replaceValueAtIndex(qsizetype index, const QVariant& value)
{
    if (index < 0 || index >= m_entries.size())
        return false;
    m_entries[index].value = value;
    return true;
}

void ABMultiValue::append(const QVariant& value, const QString& label, const QString& identifier)
{
    // Entry's member order, not the parameters': swapped strings would still compile.
    m_entries.append({identifier, label, value});
}
