/*
 * Keeps people twice, in a list for going through them and in a hash for lookup by identifier, so
 * adding and removing update both before the change is announced. The accepts hooks judge a write
 * by the refusal switch and the property table, and personChanged() marks the book unsaved until
 * save() clears the mark. Nothing reaches a disk, so save() has no way to fail.
 */
#include "memoryaddressbook.h"

MemoryAddressBook::MemoryAddressBook(QObject* parent)
    : AddressBook(parent), m_types(builtInPropertyTypes())
{
}

ABPersonPtr MemoryAddressBook::addPerson(const QString& uid, const ABValues& values,
                                         const QByteArray& image)
{
    ABValues v = values;
    // The argument wins over any identifier already among the values, so the record and the hash
    // agree.
    v.insert(kABUIDProperty, uid);
    // Both views of the other dates, as a real book gives them.
    if (v.contains(kABOtherDateComponentsProperty) && !v.contains(kABOtherDatesProperty))
        v.insert(kABOtherDatesProperty, v.value(kABOtherDateComponentsProperty));
    auto person = std::make_shared<ABPerson>(uid, v, this);
    m_people.append(person);
    // The list takes duplicates, the hash keeps the earlier person.
    if (!m_byUid.contains(uid))
        m_byUid.insert(uid, person);
    noteChange();
    if (!image.isEmpty())
        m_images.insert(uid, image);
    return person;
}

void MemoryAddressBook::removePerson(const QString& uid)
{
    // Removes all duplicates, as the single hash entry goes too.
    m_people.removeIf([&](const ABPersonPtr& p) { return p->uniqueId() == uid; });
    m_byUid.remove(uid);
    noteChange();
}

ABPersonPtr MemoryAddressBook::recordForUniqueId(const QString& uniqueId) const
{
    return m_byUid.value(uniqueId);
}

bool MemoryAddressBook::save()
{
    ++m_saves;
    m_unsaved = false;
    return true;
}

ABPropertyType MemoryAddressBook::typeOfProperty(const QString& property) const
{
    return m_types.value(property, kABErrorInProperty);
}

int MemoryAddressBook::addPropertiesAndTypes(const QHash<QString, ABPropertyType>& properties)
{
    if (m_refusesNewProperties)
        return 0;
    int added = 0;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        // A known name keeps its type and is not counted, so adding the same set twice returns 0
        // the second time and announces nothing.
        if (m_types.contains(it.key()))
            continue;
        m_types.insert(it.key(), it.value());
        ++added;
    }
    if (added > 0)
        noteChange();
    return added;
}

bool MemoryAddressBook::acceptsValue(const ABPerson&, const QVariant& value,
                                     const QString& property) const
{
    return !m_refusesWrites && valueHasType(value, typeOfProperty(property));
}

bool MemoryAddressBook::acceptsRemoval(const ABPerson&, const QString&) const
{
    return !m_refusesWrites;
}

void MemoryAddressBook::personChanged(ABPerson& person, const QString& property)
{
    m_unsaved = true;
    // Keeps the second view of the dates in step after an edit, as addPerson() does at the start.
    if (property == kABOtherDateComponentsProperty)
        valuesOf(person).insert(kABOtherDatesProperty, person.valueForProperty(property));
}

QByteArray MemoryAddressBook::imageDataForPerson(const ABPerson& person) const
{
    return m_images.value(person.uniqueId());
}
