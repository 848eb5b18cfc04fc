#pragma once

// A birthday kept in the user's list file: a name, a date and two flags, stored plainly.
// Its date is always kept in a Gregorian calendar set to GMT with no time zone of its own, so
// all arithmetic on it runs on plain calendar days. Equality is identity.

#include "model/qmevent.h"

#include <QCoreApplication>

class KeyedDecoder;
class KeyedEncoder;
class SequentialDecoder;

class Birthday final : public QMEvent
{
    Q_DECLARE_TR_FUNCTIONS(Birthday)

    struct Private
    {
        explicit Private() = default;
    };
    // A record whose fields the caller sets at once, so the initial name and date need not be
    // made (reading a list file builds many).
    struct Unset
    {
        explicit Unset() = default;
    };

public:
    // Use the factories; the tag keeps the constructor usable by make_shared only.
    explicit Birthday(Private);
    Birthday(Private, Unset) {}

    static std::shared_ptr<Birthday> create();
    static std::shared_ptr<Birthday> birthdayWithName(const QString& name,
                                                      const DateComponents& components,
                                                      bool active, bool locked);
    // "Name", dated today in GMT, active, not locked.
    static std::shared_ptr<Birthday> emptyBirthday();
    // Absent entries keep the initial values; a wrongly typed entry is the decoder's failure.
    static std::shared_ptr<Birthday> initWithCoder(KeyedDecoder& decoder);
    static std::shared_ptr<Birthday> initWithCoder(SequentialDecoder& decoder);

    std::shared_ptr<Birthday> copy() const;
    void encodeWithCoder(KeyedEncoder& encoder) const;
    QString description() const;
    void toggleActive();

    QString name() const override;
    void setName(const QString& name) { m_name = name; }
    QString nickname() const { return m_nickname; }
    void setNickname(const QString& nickname) { m_nickname = nickname; }
    QString phoneticName() const override { return m_phoneticName; }
    void setPhoneticName(const QString& phoneticName) { m_phoneticName = phoneticName; }
    Picture image() const override { return {}; }
    bool locked() const override { return m_locked; }
    void setLocked(bool locked) override
    {
        m_locked = locked;
        noteChange();
    }
    bool active() const override { return m_active; }
    void setActive(bool active) override
    {
        m_active = active;
        noteChange();
    }
    std::optional<DateComponents> dateComponents() const override { return m_dateComponents; }
    void setDateComponents(const DateComponents& components) override;
    quint32 storeLocation() const override { return ListFileLocation; }
    quint32 type() const override { return BirthdayType; }
    bool changesCounted() const override { return true; }

protected:
    Ymd dateNumbers() const override
    {
        return {m_dateComponents.year, m_dateComponents.month, m_dateComponents.day};
    }

private:
    // What the announcement reads of every record comes first, in the object's first cache line.
    bool m_active = true;
    bool m_locked = false;
    DateComponents m_dateComponents;
    QString m_name;
    QString m_phoneticName;
    QString m_nickname;
};
