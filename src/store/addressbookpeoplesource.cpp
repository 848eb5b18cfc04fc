/*
 * Builds events from the people of a live address book and passes on its outside changes. The book
 * comes from a function called on each request, and addressBookEvents() is what starts observing
 * it.
 */
#include "store/addressbookpeoplesource.h"

#include "model/qmanniversary.h"
#include "model/qmbirthday.h"
#include "addressbook/addressbook.h"

AddressBookPeopleSource::AddressBookPeopleSource(std::function<AddressBook&()> book)
    : m_book(std::move(book))
{
}

QMEventList AddressBookPeopleSource::addressBookEvents()
{
    AddressBook& book = m_book();
    // Connects once per book, so repeated calls do not multiply the signal; a different book
    // replaces the old connection. The QPointer turns null if the observed book is destroyed.
    if (m_observed != &book) {
        if (m_observed)
            disconnect(m_observed, nullptr, this, nullptr);
        m_observed = &book;
        connect(&book, &AddressBook::changedExternally, this,
                &AddressBookEventSource::changedExternally);
    }
    return eventsOf(book);
}

QMEventList AddressBookPeopleSource::eventsOf(const AddressBook& book)
{
    QMEventList events;
    for (const ABPersonPtr& person : book.people())
        appendEventsOf(*person, events);
    return events;
}

void AddressBookPeopleSource::appendEventsOf(const ABPerson& person, QMEventList& events)
{
    if (person.valueForProperty(kABBirthdayComponentsProperty).isValid())
        events.append(QMBirthday::eventWithABPerson(person));
    const QVariant otherDates = person.valueForProperty(kABOtherDateComponentsProperty);
    if (!otherDates.isValid())
        return;
    // Each date is passed by its identifier, not its index, to the event made from it.
    const ABMultiValue dates = otherDates.value<ABMultiValue>();
    for (qsizetype i = 0; i < dates.count(); ++i)
        events.append(QMAnniversary::anniversaryWithABPerson(person, dates.identifierAtIndex(i)));
}

std::optional<QStringList> AddressBookPeopleSource::lastExternalChange() const
{
    // Before the first addressBookEvents() no book is observed, and the answer is that anything
    // may have changed.
    return m_observed ? m_observed->lastExternalChange() : std::nullopt;
}

QMEventList AddressBookPeopleSource::eventsOfPeople(const QStringList& uniqueIds)
{
    const AddressBook& book = m_book();
    QMEventList events;
    // Identifiers the book no longer knows are skipped, so the result may cover fewer people than
    // asked for.
    for (const QString& uid : uniqueIds)
        if (const ABPersonPtr person = book.recordForUniqueId(uid))
            appendEventsOf(*person, events);
    return events;
}
