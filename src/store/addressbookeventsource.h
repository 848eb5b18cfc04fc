#pragma once

// Where the event store gets its address-book events from, and how it learns that another
// program changed the address book. The application's is its address book
// (AddressBookPeopleSource), the print's one reading of it (AddressBookSnapshotSource); tests
// give their own.

#include "model/qmevent.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

class AddressBookEventSource : public QObject
{
    Q_OBJECT

public:
    ~AddressBookEventSource() override;

    // Fresh events on every call, in the address book's order: people in order, and for each
    // person first the birthday (if any), then one event per other date, in entry order.
    virtual QMEventList addressBookEvents() = 0;

    // Who the last changedExternally() was about: the unique identifiers of people whose
    // values changed while nobody came or went; nullopt when anything may have changed.
    virtual std::optional<QStringList> lastExternalChange() const { return std::nullopt; }
    // Fresh events of those people, as addressBookEvents() makes them (people in the order
    // given).
    virtual QMEventList eventsOfPeople(const QStringList& uniqueIds)
    {
        Q_UNUSED(uniqueIds);
        return {};
    }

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
