#include "model/qmbirthday.h"

#include "platform/addressbook/addressbook.h"
#include "platform/logging.h"

#include <QHash>

QMBirthday::QMBirthday(Private, const ABPerson& person) : QMAddressBookEvent(person) {}

std::shared_ptr<QMBirthday> QMBirthday::eventWithABPerson(const ABPerson& person)
{
    return std::make_shared<QMBirthday>(Private(), person);
}

std::optional<DateComponents> QMBirthday::dateComponents() const
{
    if (!cachedDateComponents()) {
        const ABPersonPtr person = addressBookPerson();
        const QVariant value =
            person ? person->valueForProperty(kABBirthdayComponentsProperty) : QVariant();
        if (value.metaType() == QMetaType::fromType<DateComponents>()) {
            fillDateCache(value.value<DateComponents>());
        } else {
            qCWarning(lcModel).noquote()
                << "QMBirthday::dateComponents addressbook date is not of class NSDateComponents";
        }
    }
    return cachedDateComponents();
}

QMEvent::Ymd QMBirthday::dateNumbers() const
{
    // The cached date, without copying it; the first call fills the cache.
    if (!cachedDate())
        dateComponents();
    const DateComponents* d = cachedDate();
    return d ? Ymd{d->year, d->month, d->day} : Ymd{};
}

void QMBirthday::setDateComponents(const DateComponents& components)
{
    if (dateComponents() == components)
        return;
    const ABPersonPtr person = addressBookPerson();
    if (!person) {
        qCWarning(lcModel).noquote() << "Person not found in AddressBook";
        return;
    }
    if (!person->setValue(QVariant::fromValue(components), kABBirthdayComponentsProperty)) {
        qCWarning(lcModel).noquote() << "Could not save AddressBook";
        return;
    }
    setCachedDateComponents(std::nullopt);
    AddressBook::sharedAddressBook().save();
}

bool QMBirthday::active() const
{
    return integerFlag(ActiveProperty, true);
}

bool QMBirthday::locked() const
{
    return integerFlag(LockedProperty, false);
}

void QMBirthday::setFlag(const QString& property, bool value)
{
    AddressBook& book = AddressBook::sharedAddressBook();
    const ABPersonPtr person = addressBookPerson();
    if (book.typeOfProperty(property) != kABIntegerProperty &&
        book.addPropertiesAndTypes({{property, kABIntegerProperty}}) == 0)
        return;
    if (person)
        person->setValue(qint64(value ? 1 : 0), property);
    book.save();
}

void QMBirthday::setLocked(bool locked)
{
    setFlag(LockedProperty, locked);
}

void QMBirthday::setActive(bool active)
{
    setFlag(ActiveProperty, active);
}

bool QMBirthday::isEqual(const QMEvent& other) const
{
    if (this == &other)
        return true;
    const auto* b = dynamic_cast<const QMBirthday*>(&other);
    return b && b->addressBookUID() == addressBookUID();
}

size_t QMBirthday::hash() const
{
    return qHash(addressBookUID());
}
