#pragma once

// The base of the events that stand for dates of people in the address book. An event keeps
// only its person's unique identifier and reads everything else from the shared address book
// when asked, so that what another program changed shows and what is changed here lands
// there. Names, the nickname and the birthday are cached for the event's life (a reload of the
// address-book events makes fresh ones). The flags live in four custom person properties.

#include "model/qmevent.h"
#include "platform/addressbook/abperson.h"

#include <QList>
#include <optional>
#include <utility>

class QMAddressBookEvent : public QMEvent
{
public:
    static inline const QString ActiveProperty = QStringLiteral("harbordyne.Quillmere.active");
    static inline const QString LockedProperty = QStringLiteral("harbordyne.Quillmere.locked");
    static inline const QString InactiveOtherDatesProperty =
        QStringLiteral("harbordyne.Quillmere.inactiveOtherDates");
    static inline const QString LockedOtherDatesProperty =
        QStringLiteral("harbordyne.Quillmere.lockedOtherDates");

    QString addressBookUID() const { return m_addressBookUID; }
    // The person, looked up afresh at every call; nullptr (and a log line) when it is gone.
    ABPersonPtr addressBookPerson() const;

    QString name() const override;
    QString phoneticName() const override;
    Picture image() const override;
    quint32 storeLocation() const override { return AddressBookLocation; }
    // (address, localised label) pairs, the primary address first.
    QList<std::pair<QString, QString>> emailAddressesAndLabels() const;
    // Shows the person's card: through the command of the setting "AddressBookEditor" when it
    // holds one, else in the file manager. EDIT makes no difference on this platform.
    void openInAddressBookEditable(bool edit) const;

    std::optional<QString> cachedName() const { return m_cachedName; }
    void setCachedName(const std::optional<QString>& name) { m_cachedName = name; }
    std::optional<QString> cachedPhoneticName() const { return m_cachedPhoneticName; }
    void setCachedPhoneticName(const std::optional<QString>& name) { m_cachedPhoneticName = name; }
    std::optional<QString> cachedNickname() const { return m_cachedNickname; }
    void setCachedNickname(const std::optional<QString>& nickname) { m_cachedNickname = nickname; }
    std::optional<DateComponents> cachedDateComponents() const { return m_cachedDateComponents; }
    // The cached date in place, or nothing when the cache is empty.
    const DateComponents* cachedDate() const
    {
        return m_cachedDateComponents ? &*m_cachedDateComponents : nullptr;
    }
    void setCachedDateComponents(const std::optional<DateComponents>& date)
    {
        m_cachedDateComponents = date;
    }

    // The non-empty parts joined by single blanks, in the address book's name ordering.
    static QString completeNameWithFirstName(const QString& firstName, const QString& middleName,
                                             const QString& lastName);

protected:
    explicit QMAddressBookEvent(const ABPerson& person);

    void fillDateCache(const DateComponents& date) const { m_cachedDateComponents = date; }
    // An integer flag: active unless 0, locked only when 1; absent or undefined gives the default.
    bool integerFlag(const QString& property, bool active) const;
    // Whether the person's list property holds the identifier; false when absent or undefined.
    bool listContains(const QString& property, const QString& identifier) const;

private:
    QString m_addressBookUID;
    mutable std::optional<QString> m_cachedName;
    mutable std::optional<QString> m_cachedPhoneticName;
    mutable std::optional<QString> m_cachedNickname;
    mutable std::optional<DateComponents> m_cachedDateComponents;
};
