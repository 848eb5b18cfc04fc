#pragma once

// Where the event store gets its address-book events from, and how it learns that another
// program changed the address book. The application's is its address book
// (AddressBookPeopleSource), the print's one reading of it (AddressBookSnapshotSource); tests
// give their own.

#include "model/qmevent.h"

#include <QObject>
#include <memory>

class AddressBookEventSource : public QObject
{
    Q_OBJECT

public:
    ~AddressBookEventSource() override;

    // Fresh events on every call, in the address book's order: people in order, and for each
    // person first the birthday (if any), then one event per other date, in entry order.
    virtual QMEventList addressBookEvents() = 0;

Q_SIGNALS:
    // Another program has changed the address book.
    void changedExternally();
};

class EmptyAddressBookEventSource final : public AddressBookEventSource
{
    Q_OBJECT

public:
    QMEventList addressBookEvents() override { return {}; }
};
