/*
 * Supplies an event held in memory whose answers a test fixes beforehand, so that what a text
 * block yields can be compared with exact text. create() fills the event, setImage() and
 * setMissed() may adjust it, and blocks then read it through the QMEvent interface. The getters
 * that count are const, so their counters are mutable; they start at zero for a new event.
 */
#pragma once

// A small event kind for the text-block tests: any name (or none), date, type and picture,
// and counters that show which accessors a block asked.

#include "model/qmevent.h"

#include <QTimeZone>

class TestEvent final : public QMEvent
{
public:
    TestEvent() = default;

    static std::shared_ptr<TestEvent> create(const QString& name, const DateComponents& date,
                                             quint32 type = BirthdayType, bool missed = false)
    {
        auto e = std::make_shared<TestEvent>();
        e->m_name = name;
        e->m_date = date;
        // Replaces whatever calendar the caller's date carried, so that the event and a
        // referenceDay() agree on the Gregorian calendar in UTC.
        e->m_date.calendar = Calendar::gregorian(QTimeZone::utc());
        e->m_type = type;
        e->setMissed(missed);
        return e;
    }

    void setImage(const Picture& image) { m_image = image; }

    QString name() const override
    {
        ++nameCalls;
        return m_name;
    }
    QString phoneticName() const override { return {}; }
    Picture image() const override
    {
        ++imageCalls;
        return m_image;
    }
    std::optional<DateComponents> dateComponents() const override
    {
        ++dateCalls;
        return m_date;
    }
    void setDateComponents(const DateComponents& d) override { m_date = d; }
    bool active() const override { return true; }
    void setActive(bool) override {}
    bool locked() const override { return false; }
    void setLocked(bool) override {}
    quint32 storeLocation() const override { return AddressBookLocation; }
    quint32 type() const override { return m_type; }

    mutable int nameCalls = 0;
    mutable int imageCalls = 0;
    mutable int dateCalls = 0;

private:
    QString m_name;
    DateComponents m_date;
    quint32 m_type = BirthdayType;
    Picture m_image;
};

// A reference day as the callers pass it.
inline DateComponents referenceDay(int year, int month, int day)
{
    return DateComponents(year, month, day, Calendar::gregorian(QTimeZone::utc()));
}
