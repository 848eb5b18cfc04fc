#pragma once

// A world for the all-birthdays window: its own settings, a fixed day (15 June 2025), beeps
// that are counted, an address book whose problems the test sets, and a store of list-file
// birthdays plus address-book dates from a fake source. The controller is made last.

#include "listwindow/allbirthdayscontroller.h"
#include "memoryaddressbook.h"
#include "model/birthday.h"
#include "scripteddialogs.h"
#include "store/addressbookeventsource.h"
#include "store/qmevents.h"
#include "testenvironment.h"

#include <memory>

// A date of a person in the address book, held plainly.
class FakePersonEvent final : public QMEvent
{
public:
    FakePersonEvent(QString name, DateComponents date, quint32 type)
        : m_name(std::move(name)), m_date(std::move(date)), m_type(type)
    {
    }
    QString name() const override { return m_name; }
    QString phoneticName() const override { return {}; }
    Picture image() const override { return {}; }
    std::optional<DateComponents> dateComponents() const override { return m_date; }
    void setDateComponents(const DateComponents& d) override { m_date = d; }
    bool active() const override { return m_active; }
    void setActive(bool active) override { m_active = active; }
    bool locked() const override { return m_locked; }
    void setLocked(bool locked) override { m_locked = locked; }
    // Marks the event as one of the address book, which the window may neither remove nor rename
    // in place.
    quint32 storeLocation() const override { return AddressBookLocation; }
    quint32 type() const override { return m_type; }

private:
    QString m_name;
    DateComponents m_date;
    quint32 m_type;
    bool m_active = true;
    bool m_locked = false;
};

class FakePeople final : public AddressBookEventSource
{
public:
    // A test may replace this list at any time; the store sees the change when it next asks for
    // the events.
    QMEventList events;
    QMEventList addressBookEvents() override { return events; }
};

class ProblemAddressBook final : public MemoryAddressBook
{
public:
    QStringList read;
    QStringList written;
    QString refusal; // every person's answer to a change of its dates
    QStringList readProblems() const override { return read; }
    QString dateChangeRefusal(const QString&) const override { return refusal; }
    QStringList writeProblems() const override { return written; }
    void announce() { Q_EMIT problemsChanged(); }
};

// Fixed to GMT so that the day does not depend on the time zone of the machine. Undefined may be
// passed as the year.
inline DateComponents gmtDate(qint64 y, qint64 m, qint64 d)
{
    return DateComponents(y, m, d, Calendar::gregorian(gmtTimeZone()));
}

inline std::shared_ptr<Birthday> listBirthday(const QString& name, const DateComponents& date,
                                              bool active = true)
{
    return Birthday::birthdayWithName(name, date, active, false);
}

struct ListWindowWorld
{
    ScopedSettings settings;
    ScopedClock clock{QDate(2025, 6, 15)};
    ScriptedDialogs dialogs;
    std::unique_ptr<ProblemAddressBook> ownBook = std::make_unique<ProblemAddressBook>();
    ProblemAddressBook* book = ownBook.get();
    std::shared_ptr<FakePeople> people = std::make_shared<FakePeople>();
    std::unique_ptr<QMEvents> ownStore;
    std::unique_ptr<AllBirthdaysController> controller;

    // Address-book events come from `persons`, list-file birthdays from `birthdays`.
    explicit ListWindowWorld(const QMEventList& birthdays = {}, const QMEventList& persons = {})
    {
        people->events = persons;
        ownStore =
            std::make_unique<QMEvents>(true, QMEvents::Parts{settings.store(), testHub(), people});
        ownStore->addBirthdays(birthdays, true);
    }
    ~ListWindowWorld() { controller.reset(); }

    AllBirthdaysController& make()
    {
        controller = std::make_unique<AllBirthdaysController>(
            AllBirthdaysController::Parts{*ownStore, *ownBook, dialogs, {}});
        return *controller;
    }
    QMEvents& store() { return *ownStore; }
};
