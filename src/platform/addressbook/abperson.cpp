/*
 * Holds a person's values and lets the address book decide on every change: the book is asked
 * first, then the value and the revision change, and last the book is told. Without a book,
 * nothing can be changed.
 */
#include "platform/addressbook/abperson.h"

#include "platform/addressbook/addressbook.h"

ABPerson::ABPerson(const QString& uniqueId, const ABValues& values, AddressBook* book)
    : m_uniqueId(uniqueId), m_values(values), m_book(book)
{
}

bool ABPerson::setValue(const QVariant& value, const QString& property)
{
    if (!value.isValid())
        return removeValueForProperty(property);
    if (!m_book || !m_book->acceptsValue(*this, value, property))
        return false;
    m_values.insert(property, value);
    ++m_revision;
    // Told only after the insert, because the book may read the new value back from the person.
    m_book->personChanged(*this, property);
    return true;
}

bool ABPerson::removeValueForProperty(const QString& property)
{
    // Removing what is not there succeeds without asking the book or raising the revision.
    if (!m_values.contains(property))
        return true;
    if (!m_book || !m_book->acceptsRemoval(*this, property))
        return false;
    m_values.remove(property);
    ++m_revision;
    m_book->personChanged(*this, property);
    return true;
}

QByteArray ABPerson::imageData() const
{
    return m_book ? m_book->imageDataForPerson(*this) : QByteArray();
}
