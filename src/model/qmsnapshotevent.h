#pragma once

// A date of a person of the address book as one reading found it (VCardDatesReader): the
// birthday or one of the other dates, named, dated and flagged as QMBirthday and QMAnniversary
// would show it. It holds what it shows and never asks the address book, so that a list which
// is only shown (the print) needs neither the book nor its people; every change is refused.
// Equal only to itself: one reading gives each date of each person one event.

#include "model/qmevent.h"
#include "addressbook/vcarddatesreader.h"

#include <memory>

class QMSnapshotEvent final : public QMEvent
{
public:
    static constexpr int BirthdayDate = -1;

    // otherDate: an index into the person's other dates, or BirthdayDate.
    QMSnapshotEvent(std::shared_ptr<const VCardPersonDates> person, int otherDate);

    // The person's birthday (if any), then one event per other date, in entry order.
    static void appendEventsOf(const std::shared_ptr<const VCardPersonDates>& person,
                               QMEventList& events);

    QString name() const override;
    QString phoneticName() const override;
    Picture image() const override { return {}; } // pictures are not read
    std::optional<DateComponents> dateComponents() const override;
    void setDateComponents(const DateComponents& components) override;
    bool active() const override;
    void setActive(bool active) override;
    bool locked() const override;
    void setLocked(bool locked) override;
    quint32 storeLocation() const override { return AddressBookLocation; }
    quint32 type() const override;
    bool changesCounted() const override { return true; } // it never changes
    std::optional<DateComponents> deathDateComponents() const override;
    QString lastingIdentity() const override;

protected:
    Ymd dateNumbers() const override;

private:
    const VCardPersonDates::Day* day() const;

    std::shared_ptr<const VCardPersonDates> m_person;
    int m_otherDate;
};
