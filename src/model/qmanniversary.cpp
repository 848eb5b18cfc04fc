#include "model/qmanniversary.h"

#include "platform/addressbook/ablabels.h"
#include "platform/addressbook/addressbook.h"
#include "platform/logging.h"

#include <QHash>

QMAnniversary::QMAnniversary(Private, const ABPerson& person, const QString& identifier)
    : QMAddressBookEvent(person), m_addressBookValueIdentifier(identifier)
{
}

std::shared_ptr<QMAnniversary> QMAnniversary::anniversaryWithABPerson(const ABPerson& person,
                                                                      const QString& identifier)
{
    return std::make_shared<QMAnniversary>(Private(), person, identifier);
}

std::optional<DateComponents> QMAnniversary::dateComponents() const
{
    const ABPersonPtr person = addressBookPerson();
    if (!person)
        return std::nullopt;
    const ABMultiValue dates =
        person->valueForProperty(kABOtherDateComponentsProperty).value<ABMultiValue>();
    const QVariant value =
        dates.valueAtIndex(dates.indexForIdentifier(m_addressBookValueIdentifier));
    if (value.metaType() != QMetaType::fromType<DateComponents>())
        return std::nullopt;
    return value.value<DateComponents>();
}

void QMAnniversary::setDateComponents(const DateComponents& components)
{
    if (dateComponents() == components)
        return;
    const ABPersonPtr person = addressBookPerson();
    ABMultiValue dates =
        person ? person->valueForProperty(kABOtherDateComponentsProperty).value<ABMultiValue>()
               : ABMultiValue();
    const qsizetype index = dates.indexForIdentifier(m_addressBookValueIdentifier);
    if (index == ABMultiValue::NotFound) {
        qCWarning(lcModel).noquote() << "QMAnniversary-setDate: index not found";
        return;
    }
    dates.replaceValueAtIndex(index, QVariant::fromValue(components));
    if (person->setValue(QVariant::fromValue(dates), kABOtherDateComponentsProperty))
        AddressBook::sharedAddressBook().save();
    else
        qCWarning(lcModel).noquote() << "QMAnniversary-setDate: setting ABPerson property failed";
}

QString QMAnniversary::label() const
{
    const ABPersonPtr person = addressBookPerson();
    if (!person)
        return {};
    const ABMultiValue dates =
        person->valueForProperty(kABOtherDatesProperty).value<ABMultiValue>();
    return ABLocalizedPropertyOrLabel(
        dates.labelAtIndex(dates.indexForIdentifier(m_addressBookValueIdentifier)));
}

QString QMAnniversary::name() const
{
    // Concatenated rather than formatted, so that a '%' in a name stays as it is.
    return QMAddressBookEvent::name() + QStringLiteral(" (") + label() + u')';
}

bool QMAnniversary::active() const
{
    return !listContains(InactiveOtherDatesProperty, m_addressBookValueIdentifier);
}

bool QMAnniversary::locked() const
{
    return listContains(LockedOtherDatesProperty, m_addressBookValueIdentifier);
}

void QMAnniversary::setListMembership(const QString& property, bool member, const char* failure)
{
    AddressBook& book = AddressBook::sharedAddressBook();
    if (book.typeOfProperty(property) != kABArrayProperty &&
        book.addPropertiesAndTypes({{property, kABArrayProperty}}) == 0) {
        qCWarning(lcModel).noquote() << failure;
        return;
    }
    const ABPersonPtr person = addressBookPerson();
    QStringList list = person ? person->valueForProperty(property).toStringList() : QStringList();
    if (member && !list.contains(m_addressBookValueIdentifier))
        list.append(m_addressBookValueIdentifier);
    else if (!member)
        list.removeAll(m_addressBookValueIdentifier);
    if (person) {
        if (list.isEmpty())
            person->removeValueForProperty(property);
        else
            person->setValue(list, property);
    }
    book.save();
}

void QMAnniversary::setActive(bool active)
{
    setListMembership(InactiveOtherDatesProperty, !active,
                      "could not add OtherDatesInactive property");
}

void QMAnniversary::setLocked(bool locked)
{
    setListMembership(LockedOtherDatesProperty, locked, "could not add OtherDatesLocked property");
}

bool QMAnniversary::isEqual(const QMEvent& other) const
{
    if (this == &other)
        return true;
    const auto* a = dynamic_cast<const QMAnniversary*>(&other);
    return a && a->addressBookUID() == addressBookUID() &&
           a->m_addressBookValueIdentifier == m_addressBookValueIdentifier;
}

size_t QMAnniversary::hash() const
{
    return qHash(addressBookUID() + m_addressBookValueIdentifier);
}
