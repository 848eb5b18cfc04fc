#pragma once

// The address-book events of the shared address book: for each person in the book's order
// the birthday (when the person has one), then one event per other date in entry order. The
// book is first read when events are first asked for, so a store that leaves the address book
// out never reads it; from then on its outside changes are passed on.

#include "store/addressbookeventsource.h"

#include <QPointer>

class AddressBook;

class AddressBookPeopleSource final : public AddressBookEventSource
{
    Q_OBJECT

public:
    QMEventList addressBookEvents() override;

private:
    QPointer<AddressBook> m_observed;
};
