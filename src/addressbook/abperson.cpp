/*
 * Changes a person's values only with the book's consent: the book is asked first, then the value
 * is stored, the change counted, and the book told last, so it already finds the new state.
 */
#include "addressbook/abperson.h"

#include "addressbook/addressbook.h"

#include <atomic>

namespace {
// Shared by all persons, while m_revision counts one person's changes.
std::atomic<quint64> changes{0};
} // namespace

quint64 ABPerson::changeCount()
{
    return changes.load(std::memory_order_relaxed);
}

void ABPerson::noteChange()
{
    ++m_revision;
    changes.fetch_add(1, std::memory_order_relaxed);
}

ABPerson::ABPerson(const QString& uniqueId, const ABValues& values, AddressBook* book)
    : m_uniqueId(uniqueId), m_values(values), m_book(book)
{
}

AddressBook* ABPerson::book() const
{
    return m_book;
}

bool ABPerson::setValue(const QVariant& value, const QString& property)
{
    // An invalid QVariant means removal.
    if (!value.isValid())
        return removeValueForProperty(property);
    if (!m_book || !m_book->acceptsValue(*this, value, property))
        return false;
    m_values.insert(property, value);
    noteChange();
    m_book->personChanged(*this, property);
    return true;
}

bool ABPerson::removeValueForProperty(const QString& property)
{
    // Removing what is absent succeeds even without a book, and counts as no change.
    if (!m_values.contains(property))
        return true;
    if (!m_book || !m_book->acceptsRemoval(*this, property))
        return false;
    m_values.remove(property);
    noteChange();
    m_book->personChanged(*this, property);
    return true;
}

bool ABPerson::hasLastingUniqueId() const
{
    // Without a book, every id counts as lasting.
    return !m_book || m_book->isLastingUniqueId(m_uniqueId);
}

QByteArray ABPerson::imageData() const
{
    return m_book ? m_book->imageDataForPerson(*this) : QByteArray();
}
