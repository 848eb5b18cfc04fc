#pragma once

// One other date of a person in the address book (a wedding day and the like), known by the
// identifier of its entry among the person's other dates: its position is looked up again
// after every change of the person, so the event stays with its entry when others are added
// or removed. Named after the
// person with the entry's label in parentheses. Its flags are the person's lists of inactive
// and locked other dates. Equal to every QMAnniversary of the same person and entry.

#include "model/qmaddressbookevent.h"

class QMAnniversary final : public QMAddressBookEvent
{
    struct Private
    {
        explicit Private() = default;
    };

public:
    QMAnniversary(Private, const ABPerson& person, const QString& identifier);

    static std::shared_ptr<QMAnniversary> anniversaryWithABPerson(const ABPerson& person,
                                                                  const QString& identifier);

    quint32 type() const override { return AnniversaryType; }
    QString addressBookValueIdentifier() const { return m_addressBookValueIdentifier; }
    std::optional<DateComponents> dateComponents() const override;
    void setDateComponents(const DateComponents& components) override;
    // The entry's label in the user's language.
    QString label() const;
    QString name() const override;
    bool active() const override;
    void setActive(bool active) override;
    bool locked() const override;
    void setLocked(bool locked) override;
    bool isEqual(const QMEvent& other) const override;
    size_t hash() const override;

protected:
    Ymd dateNumbers() const override;
    QString entryKey() const override { return m_addressBookValueIdentifier; }

private:
    // The entry's date as read (nothing when the entry or the person is gone).
    const std::optional<DateComponents>& date() const;
    // Adds the identifier to the person's list property or takes it out.
    void setListMembership(const QString& property, bool member, const char* failure);

    QString m_addressBookValueIdentifier;
    const size_t m_hash; // of the identifiers, which never change
};
