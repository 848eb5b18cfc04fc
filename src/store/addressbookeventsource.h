#pragma once

// Where the event store gets its address-book events from, and how it learns that another
// program changed the address book. The shared source is the shared address book
// (AddressBookPeopleSource); tests install their own.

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

    static std::shared_ptr<AddressBookEventSource> shared();
    // Replaces the shared source; returns the previous one. A store keeps the source it was
    // created with.
    static std::shared_ptr<AddressBookEventSource>
    installShared(std::shared_ptr<AddressBookEventSource> source);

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
