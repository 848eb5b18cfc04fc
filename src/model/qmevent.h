#pragma once

// The abstract event every list, window and text block works with: a yearly recurring date of a
// person plus its flags. Kinds override the accessors; all calendar arithmetic lives here, works
// only through those accessors, and is total on any components (see Gregorian).

#include "model/eventsettings.h"
#include "model/picture.h"
#include "model/referenceday.h"
#include "platform/datecomponents.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

enum StoreLocation : quint32
{
    AddressBookLocation = 0,
    ListFileLocation = 1
};
enum EventType : quint32
{
    BirthdayType = 0,
    AnniversaryType = 1
};

class QMEvent : public std::enable_shared_from_this<QMEvent>
{
public:
    virtual ~QMEvent();
    QMEvent(const QMEvent&) = delete;
    QMEvent& operator=(const QMEvent&) = delete;

    // Today's reference day: the local calendar day of the present moment.
    static DateComponents currentDateComponents();

    bool noYear() const;
    DateComponents occurenceDateComponentsForYear(qint64 year) const;
    DateComponents thisYearsOccurenceDateComponents() const;
    DateComponents nextOccurenceDateComponents() const;
    DateComponents nextOccurenceDateComponentsFrom(const DateComponents& ref) const;
    DateComponents previousOccurenceDateComponents() const;
    DateComponents previousOccurenceDateComponentsFrom(const DateComponents& ref) const;
    qint64 daysUntil() const;
    qint64 daysUntilFrom(const DateComponents& ref) const;
    // The same for a reference day prepared once for many events.
    qint64 daysUntilFrom(const ReferenceDay& ref) const;
    qint64 daysSince() const;
    qint64 daysSinceFrom(const DateComponents& ref) const;
    qint64 daysSinceFrom(const ReferenceDay& ref) const;
    // Both at once, for passes over many events that need both.
    struct DayDistances
    {
        qint64 since;
        qint64 until;
    };
    DayDistances distancesFrom(const ReferenceDay& ref) const;
    // Meaningless for a no-year event (callers test noYear() first), but never undefined behaviour.
    qint64 age() const;
    qint64 ageAt(const DateComponents& ref) const;
    DateComponents announcedDateComponents() const;
    DateComponents announcedDateComponentsAt(const DateComponents& ref) const;
    QString sortName() const;

    // Three-way comparisons: -1 this first, 0 same place, +1 this after. No secondary keys.
    int sortByStoreLocation(const QMEvent& other) const;
    int sortByDaysUntil(const QMEvent& other) const;
    int sortByName(const QMEvent& other) const;
    int sortByActive(const QMEvent& other) const;
    int sortByLocked(const QMEvent& other) const;
    int sortByDate(const QMEvent& other) const;
    int sortByAge(const QMEvent& other) const;

    // Accessors of the kinds. The base versions log that a kind left them out.
    virtual QString name() const;
    virtual QString phoneticName() const;
    virtual Picture image() const;
    virtual std::optional<DateComponents> dateComponents() const;
    virtual void setDateComponents(const DateComponents& components);
    virtual bool active() const;
    virtual void setActive(bool active);
    virtual bool locked() const;
    virtual void setLocked(bool locked);
    virtual quint32 storeLocation() const;
    virtual quint32 type() const;

    // The day the person died as far as it is known (unknown parts undefined); nothing for the
    // living, and for the list file's records, which cannot say.
    virtual std::optional<DateComponents> deathDateComponents() const { return std::nullopt; }
    bool deceased() const { return deathDateComponents().has_value(); }
    // The age the person reached: at the earliest day the date of death allows, so never more
    // than they lived; nothing without both years (or with a death before the birth).
    std::optional<qint64> ageReached() const;
    // What identifies the event for good, across runs and machines: a date of the address book
    // by its card's UID and its entry, else the kind, the name and the date.
    virtual QString lastingIdentity() const;

    bool missed() const { return m_missed; }
    void setMissed(bool missed) { m_missed = missed; }

    // The settings of the store that holds the event (see EventSettings); they must outlive
    // the event's stay there. Without any, neither setting is on.
    void setEventSettings(const EventSettings* settings) { m_eventSettings = settings; }
    bool useNickname() const { return m_eventSettings && m_eventSettings->useNickname; }
    bool februarian() const { return m_eventSettings && m_eventSettings->februarian; }

    // Equality of events; the base is identity, address-book kinds compare what they stand for.
    virtual bool isEqual(const QMEvent& other) const { return this == &other; }
    virtual size_t hash() const;

    // The date as plain numbers, for the arithmetic and for sorting; without a date every one
    // is undefined.
    struct Ymd
    {
        qint64 year = DateComponents::Undefined;
        qint64 month = DateComponents::Undefined;
        qint64 day = DateComponents::Undefined;
    };
    Ymd dateYmd() const { return dateNumbers(); }
    // The day counts above for a date given as numbers: what an event of that date answers
    // under the setting "Februarian" (see EventSettings).
    static qint64 daysUntilOf(const Ymd& date, const ReferenceDay& ref, bool februarian);
    static qint64 daysSinceOf(const Ymd& date, const ReferenceDay& ref, bool februarian);
    static DayDistances distancesOf(const Ymd& date, const ReferenceDay& ref, bool februarian);

    // Grows with every change of the date or the flags of an event that keeps them itself; with
    // ABPerson::changeCount() and AddressBook::generation(), which the events of the address
    // book read theirs from, it says whether any event's date or flags may have changed since.
    static quint64 changeCount();
    // Whether every change of the event's date and flags moves one of those counts. Kinds that
    // cannot promise it are asked afresh by whoever keeps their dates.
    virtual bool changesCounted() const { return false; }

protected:
    QMEvent() = default;

    // For kinds that keep their date and flags themselves: after each change of them.
    static void noteChange();

    // The base asks dateComponents(); kinds that hold their date answer without copying it.
    virtual Ymd dateNumbers() const;

private:
    // The date the arithmetic runs on; without one, every component is undefined.
    DateComponents date() const;
    // The occurrence in a year (29 February moved in common years) and its day number.
    Ymd occurrenceInYear(const Ymd& date, qint64 year) const;
    // The day number of the occurrence in the reference year plus offset (-1, 0, +1).
    static qint64 occurrenceDay(const Ymd& date, const ReferenceDay& ref, int offset,
                                bool februarian);

    const EventSettings* m_eventSettings = nullptr;
    bool m_missed = false;
};

using QMEventPtr = std::shared_ptr<QMEvent>;
using QMEventList = QList<QMEventPtr>;
