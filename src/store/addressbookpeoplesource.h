#pragma once

// The address-book events of an address book: for each person in the book's order the
// birthday (when the person has one), then one event per other date in entry order. The book
// is asked for (and so made) when events are first asked for, so a store that leaves the
// address book out never reads it; from then on its outside changes are passed on.

#include "store/addressbookeventsource.h"

#include <QPointer>
#include <functional>

class ABPerson;
class AddressBook;

class AddressBookPeopleSource final : public AddressBookEventSource
{
    Q_OBJECT

public:
    explicit AddressBookPeopleSource(std::function<AddressBook&()> book);

    QMEventList addressBookEvents() override;
    std::optional<QStringList> lastExternalChange() const override;
    QMEventList eventsOfPeople(const QStringList& uniqueIds) override;
    // The events of every person of the book, as addressBookEvents() makes them.
    static QMEventList eventsOf(const AddressBook& book);
    // The person's birthday (if any), then one event per other date.
    static void appendEventsOf(const ABPerson& person, QMEventList& events);

private:
    std::function<AddressBook&()> m_book;
    QPointer<AddressBook> m_observed;
};
