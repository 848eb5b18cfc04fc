#pragma once

// A person's birthday in the address book; its flags are the person's "active" and "locked"
// custom properties.
// Equal to every QMBirthday of the same person.

#include "model/qmaddressbookevent.h"

class QMBirthday final : public QMAddressBookEvent
{
    struct Private
    {
        explicit Private() = default;
    };

public:
    QMBirthday(Private, const ABPerson& person);

    static std::shared_ptr<QMBirthday> eventWithABPerson(const ABPerson& person);

    quint32 type() const override { return BirthdayType; }
    std::optional<DateComponents> dateComponents() const override;
    void setDateComponents(const DateComponents& components) override;
    bool active() const override;
    bool locked() const override;
    void setLocked(bool locked) override;
    void setActive(bool active) override;
    bool isEqual(const QMEvent& other) const override;
    size_t hash() const override;

protected:
    Ymd dateNumbers() const override;
    QString entryKey() const override { return QStringLiteral("BDAY"); }

private:
    // The birthday as read (nothing when the person has none, or is gone).
    const std::optional<DateComponents>& date() const;
    void setFlag(const QString& property, bool value);

    const size_t m_hash; // of the identifier, which never changes
};
