/*
 * Reads and writes the birthday of a person together with its two flags, which are integer
 * properties of the person. Getters fill their part of the Read from current() once and then
 * answer from it; setters go to the person itself and save the book, leaving it to current() to
 * drop what was read before the change.
 */
#include "model/qmbirthday.h"

#include "addressbook/addressbook.h"
#include "platform/logging.h"

#include <QHash>

// Hashes the person's identifier alone, as isEqual() compares nothing else between birthdays.
QMBirthday::QMBirthday(Private, const ABPerson& person)
    : QMAddressBookEvent(person), m_hash(qHash(person.uniqueId()))
{
}

std::shared_ptr<QMBirthday> QMBirthday::eventWithABPerson(const ABPerson& person)
{
    return std::make_shared<QMBirthday>(Private(), person);
}

const std::optional<DateComponents>& QMBirthday::date() const
{
    Read& read = current();
    if (!read.date) {
        const ABPerson* person = this->person();
        const QVariant value =
            person ? person->valueForProperty(kABBirthdayComponentsProperty) : QVariant();
        if (value.metaType() == QMetaType::fromType<DateComponents>()) {
            read.date = std::optional(value.value<DateComponents>());
        } else {
            // The empty date is stored as well, so this line is logged once per reading and not at
            // every call.
            qCWarning(lcModel).noquote()
                << "QMBirthday::dateComponents addressbook date is not of class NSDateComponents";
            read.date = std::optional<DateComponents>();
        }
    }
    return *read.date;
}

std::optional<DateComponents> QMBirthday::dateComponents() const
{
    return date();
}

QMEvent::Ymd QMBirthday::dateNumbers() const
{
    // The kept date, without copying it.
    const std::optional<DateComponents>& d = date();
    return d ? Ymd{d->year, d->month, d->day} : Ymd{};
}

void QMBirthday::setDateComponents(const DateComponents& components)
{
    // An unchanged date returns here, without writing to the person or saving the book.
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
    book()->save();
}

bool QMBirthday::active() const
{
    Read& read = current();
    // The second argument is the answer when the property is absent: active here, unlocked in
    // locked().
    if (!read.active)
        read.active = integerFlag(ActiveProperty, true);
    return *read.active;
}

bool QMBirthday::locked() const
{
    Read& read = current();
    if (!read.locked)
        read.locked = integerFlag(LockedProperty, false);
    return *read.locked;
}

void QMBirthday::setFlag(const QString& property, bool value)
{
    AddressBook* book = this->book();
    if (!book) {
        qCWarning(lcModel).noquote() << "The address book of the person is gone";
        return;
    }
    const ABPersonPtr person = addressBookPerson();
    // The book has to know the property as an integer first; if it cannot be added, nothing is
    // written or saved.
    if (book->typeOfProperty(property) != kABIntegerProperty &&
        book->addPropertiesAndTypes({{property, kABIntegerProperty}}) == 0)
        return;
    // Both states are written out, so setActive(true) stores 1 instead of removing the property.
    if (person)
        person->setValue(qint64(value ? 1 : 0), property);
    book->save();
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
    // The cast gives null for other kinds of event, so an anniversary of the same person is never
    // equal.
    const auto* b = dynamic_cast<const QMBirthday*>(&other);
    return b && b->addressBookUID() == addressBookUID();
}

size_t QMBirthday::hash() const
{
    return m_hash;
}
