/*
 * Stands in for a real address book, so that tests decide which people and dates exist. A test
 * fills FakeAddressBook::people, the code under test asks for the events, and a PostRecorder
 * collects what is posted on the test hub meanwhile. The two small functions at the end build
 * dates and reduce event lists to names that are easy to compare.
 */
#pragma once

// Shared pieces of the event store's tests: an address book made of plain events, and a
// recorder of the change notifications posted while it lives.

#include "model/qmevent.h"
#include "platform/notificationcenter.h"
#include "store/addressbookeventsource.h"
#include "testenvironment.h"

#include <QList>

// Keeps its flags and date in the object alone: a change is neither written back to the fake book
// nor announced.
class FakeAddressBookEvent final : public QMEvent
{
public:
    FakeAddressBookEvent(QString person, DateComponents date, quint32 type)
        : m_person(std::move(person)), m_date(std::move(date)), m_type(type)
    {
    }

    QString name() const override { return m_person; }
    QString phoneticName() const override { return {}; }
    Picture image() const override { return {}; }
    std::optional<DateComponents> dateComponents() const override { return m_date; }
    void setDateComponents(const DateComponents& d) override { m_date = d; }
    bool active() const override { return m_active; }
    void setActive(bool active) override { m_active = active; }
    bool locked() const override { return m_locked; }
    void setLocked(bool locked) override { m_locked = locked; }
    quint32 storeLocation() const override { return AddressBookLocation; }
    quint32 type() const override { return m_type; }
    // The active and locked flags are left out, so switching them does not make an event a
    // different one.
    bool isEqual(const QMEvent& other) const override
    {
        return other.storeLocation() == AddressBookLocation && other.name() == name() &&
               other.type() == type() && other.dateComponents() == dateComponents();
    }

private:
    QString m_person;
    DateComponents m_date;
    quint32 m_type;
    bool m_active = true;
    bool m_locked = false;
};

class FakeAddressBook final : public AddressBookEventSource
{
public:
    struct Person
    {
        QString name;
        std::optional<DateComponents> birthday;
        QList<DateComponents> otherDates;
    };
    QList<Person> people;
    // Lets a test see whether the book was read again or an earlier result was reused.
    int calls = 0;

    // Builds new objects on each call, so flags set on an earlier list are lost. A person with a
    // birthday and two other dates gives three events, the birthday first.
    QMEventList addressBookEvents() override
    {
        ++calls;
        QMEventList events;
        for (const Person& p : people) {
            if (p.birthday)
                events.append(
                    std::make_shared<FakeAddressBookEvent>(p.name, *p.birthday, BirthdayType));
            for (const DateComponents& d : p.otherDates)
                events.append(std::make_shared<FakeAddressBookEvent>(
                    p.name + QStringLiteral(" (other)"), d, AnniversaryType));
        }
        return events;
    }
};

class PostRecorder
{
public:
    PostRecorder()
    {
        // With m_context as the receiver the connection ends when the recorder is destroyed, so
        // the lambda never runs with a dangling this.
        QObject::connect(&testHub(), &NotificationCenter::birthdayChangedNotification, &m_context,
                         [this](const Notification& n) { posts.append(n); });
    }
    QList<Notification> posts;

private:
    QObject m_context;
};

inline DateComponents day(qint64 y, qint64 m, qint64 d)
{
    // The calendar and time zone are fixed, so the dates do not depend on the machine's settings.
    return DateComponents(y, m, d, Calendar::gregorian(gmtTimeZone()));
}

// Keeps order and duplicates, so a comparison also checks how the events are sorted.
inline QStringList namesOf(const QMEventList& events)
{
    QStringList names;
    for (const QMEventPtr& e : events)
        names.append(e->name());
    return names;
}
