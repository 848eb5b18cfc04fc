/*
 * Serves one entry of a person's other dates, found by its identifier rather than by its position.
 * The getters take the Read that current() hands out, fill the part they need on first use and
 * answer from it afterwards. The setters leave that Read alone: they fetch the person through
 * addressBookPerson(), write the property back and save the book. Active and locked are not stored
 * with the entry but as membership of its identifier in two lists on the person.
 */
#include "model/qmanniversary.h"

#include "addressbook/ablabels.h"
#include "addressbook/addressbook.h"
#include "platform/logging.h"

#include <QHash>

// Mixes the same two identifiers that isEqual() compares, so equal events hash alike.
QMAnniversary::QMAnniversary(Private, const ABPerson& person, const QString& identifier)
    : QMAddressBookEvent(person), m_addressBookValueIdentifier(identifier),
      m_hash(qHashMulti(0, person.uniqueId(), identifier))
{
}

std::shared_ptr<QMAnniversary> QMAnniversary::anniversaryWithABPerson(const ABPerson& person,
                                                                      const QString& identifier)
{
    return std::make_shared<QMAnniversary>(Private(), person, identifier);
}

// The reference points into what current() keeps, so use it before anything can empty that again.
const std::optional<DateComponents>& QMAnniversary::date() const
{
    Read& read = current();
    if (!read.date) {
        // The outer optional says that reading was done, the inner one whether there is a date.
        // Storing an empty inner one first means that a missing person or entry is remembered too
        // and not searched for at every call.
        read.date = std::optional<DateComponents>();
        if (const ABPerson* person = this->person()) {
            const ABMultiValue dates =
                person->valueForProperty(kABOtherDateComponentsProperty).value<ABMultiValue>();
            const QVariant value =
                dates.valueAtIndex(dates.indexForIdentifier(m_addressBookValueIdentifier));
            if (value.metaType() == QMetaType::fromType<DateComponents>())
                read.date = std::optional(value.value<DateComponents>());
        }
    }
    return *read.date;
}

std::optional<DateComponents> QMAnniversary::dateComponents() const
{
    return date();
}

QMEvent::Ymd QMAnniversary::dateNumbers() const
{
    const std::optional<DateComponents>& d = date();
    return d ? Ymd{d->year, d->month, d->day} : Ymd{};
}

void QMAnniversary::setDateComponents(const DateComponents& components)
{
    // An event without a date never equals the new one, so it goes on to the lookup below.
    if (dateComponents() == components)
        return;
    const ABPersonPtr person = addressBookPerson();
    ABMultiValue dates =
        person ? person->valueForProperty(kABOtherDateComponentsProperty).value<ABMultiValue>()
               : ABMultiValue();
    const qsizetype index = dates.indexForIdentifier(m_addressBookValueIdentifier);
    // A person that is gone gives an empty list, where the identifier is not found; this return
    // therefore also keeps the null person from being used below.
    if (index == ABMultiValue::NotFound) {
        qCWarning(lcModel).noquote() << "QMAnniversary-setDate: index not found";
        return;
    }
    dates.replaceValueAtIndex(index, QVariant::fromValue(components));
    if (person->setValue(QVariant::fromValue(dates), kABOtherDateComponentsProperty))
        book()->save();
    else
        qCWarning(lcModel).noquote() << "QMAnniversary-setDate: setting ABPerson property failed";
}

QString QMAnniversary::label() const
{
    Read& read = current();
    if (!read.label) {
        const ABPerson* person = this->person();
        const ABMultiValue dates =
            person ? person->valueForProperty(kABOtherDatesProperty).value<ABMultiValue>()
                   : ABMultiValue();
        // The label comes from kABOtherDatesProperty while date() reads
        // kABOtherDateComponentsProperty, so the identifier has to name the same entry in both.
        read.label = dates.labelAtIndex(dates.indexForIdentifier(m_addressBookValueIdentifier));
    }
    // Localised at every call: the language may have changed since the label was read.
    return ABLocalizedPropertyOrLabel(*read.label);
}

QString QMAnniversary::name() const
{
    // Concatenated rather than formatted, so that a '%' in a name stays as it is.
    const QString base = QMAddressBookEvent::name();
    const QString labelText = label();
    // Taken after label(), which goes through current() itself and may empty what was read.
    Read& read = current();
    // What was built holds while it is made of the same two parts (the person's name may
    // come as the nickname, the label in another language).
    const QString& built = read.derivedName ? *read.derivedName : QString();
    // The length is tested first, which keeps the slices within bounds. "Ann Lee" and "wedding"
    // need 7 + 7 + 3 = 17 characters: " (" at 7, the label from 9 and ")" at the end.
    const bool holds = read.derivedName && built.size() == base.size() + labelText.size() + 3 &&
                       built.startsWith(base) && built.endsWith(u')') &&
                       QStringView(built).sliced(base.size(), 2) == u" (" &&
                       QStringView(built).sliced(base.size() + 2, labelText.size()) == labelText;
    if (!holds)
        read.derivedName = base + QStringLiteral(" (") + labelText + u')';
    return *read.derivedName;
}

bool QMAnniversary::active() const
{
    Read& read = current();
    // The list names the inactive entries, so an entry that no list mentions is active.
    if (!read.active)
        read.active = !listContains(InactiveOtherDatesProperty, m_addressBookValueIdentifier);
    return *read.active;
}

bool QMAnniversary::locked() const
{
    Read& read = current();
    if (!read.locked)
        read.locked = listContains(LockedOtherDatesProperty, m_addressBookValueIdentifier);
    return *read.locked;
}

void QMAnniversary::setListMembership(const QString& property, bool member, const char* failure)
{
    AddressBook* book = this->book();
    if (!book) {
        qCWarning(lcModel).noquote() << "The address book of the person is gone";
        return;
    }
    // The property must be known to the book as an array before a list is stored under it; when
    // adding it yields 0, the person stays untouched.
    if (book->typeOfProperty(property) != kABArrayProperty &&
        book->addPropertiesAndTypes({{property, kABArrayProperty}}) == 0) {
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
        // An emptied list is removed rather than stored; listContains() answers false for an
        // absent property as well.
        if (list.isEmpty())
            person->removeValueForProperty(property);
        else
            person->setValue(list, property);
    }
    book->save();
}

void QMAnniversary::setActive(bool active)
{
    // Inverted because the list holds inactive entries: setActive(false) adds the identifier.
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
    return m_hash;
}
