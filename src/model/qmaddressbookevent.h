#pragma once

// The base of the events that stand for dates of people in the address book. An event keeps
// its person's unique identifier and book and reads everything else from that book, so
// that what another program changed shows and what is changed here lands there. What it read
// (names, date, label, flags) is kept until the person's values or the address book change
// (ABPerson::revision, AddressBook::generation), so that sorting and announcing many events
// does not look each person up again. The flags live in four custom person properties.

#include "model/qmevent.h"
#include "addressbook/abperson.h"
#include "addressbook/abtypes.h"

#include <QList>
#include <QPointer>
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
    // Its date and flags are its person's: they change through the person or the book.
    bool changesCounted() const override { return true; }
    std::optional<DateComponents> deathDateComponents() const override;
    // The card's UID and entryKey() when the card has a UID of its own.
    QString lastingIdentity() const override;
    // (address, localised label) pairs, the primary address first.
    QList<std::pair<QString, QString>> emailAddressesAndLabels() const;
    // The file that holds the person's card, for showing it on the desktop; empty if none.
    QString cardFile() const;
    // The program of the person's book that shows it (GNOME Contacts for GNOME's books).
    std::optional<QStringList> showCommand() const;

    // What the event holds of its person's names (empty before the first read and after a
    // change of the person): for tests.
    std::optional<QString> cachedName() const { return current().name; }
    std::optional<QString> cachedNickname() const { return current().nickname; }

    // While one lives, the names of events on this thread are made with the setting
    // "UseNickname" as it was for the first event named (or as the given settings say at its
    // making) and with the name ordering of the first book asked: a pass over many events
    // reads them once rather than once per event. Scopes nest.
    //
    // A pass may read the names of distinct events on several threads: it makes a scope on its
    // own thread and calls shareWithThreads() there before the threads start, and each thread
    // makes its scope from what that gave. Under such a scope a name reads no setting and
    // writes nothing but its event: the people and books are only read (const lookups), the
    // labels' translations are remembered beforehand.
    class NameSettingsScope
    {
    public:
        // The settings as a scope read them, for scopes on other threads.
        struct Shared
        {
            std::optional<bool> useNickname; // nothing: as the first event named there says
            std::optional<ABNameOrdering> ordering;
        };

        NameSettingsScope();
        explicit NameSettingsScope(const EventSettings& settings);
        explicit NameSettingsScope(const Shared& shared);
        ~NameSettingsScope();
        NameSettingsScope(const NameSettingsScope&) = delete;
        NameSettingsScope& operator=(const NameSettingsScope&) = delete;

        bool useNickname(const QMEvent& event) const;
        ABNameOrdering ordering(const AddressBook* book) const;
        // Prepares, on the scope's thread, what names made on other threads would otherwise
        // remember in shared places, and gives the settings their scopes start from.
        Shared shareWithThreads() const;

        // "UseNickname" as a name of the event made now on this thread follows it: the
        // innermost scope's, else the event's settings.
        static bool useNicknameFor(const QMEvent& event);

    private:
        const NameSettingsScope* m_outer;
        mutable std::optional<bool> m_useNickname;
        mutable std::optional<ABNameOrdering> m_ordering;
    };

    // The non-empty parts joined by single blanks, in the name ordering.
    static QString completeNameWithFirstName(const QString& firstName, const QString& middleName,
                                             const QString& lastName, ABNameOrdering ordering);

protected:
    explicit QMAddressBookEvent(const ABPerson& person);

    // Which of the person's dates the event stands for, in a form that never changes.
    virtual QString entryKey() const = 0;

    // What was read from the person; each part is filled when first asked for. What a pass
    // over all events asks for comes first, near the checks that guard it.
    struct Read
    {
        std::optional<bool> active;
        std::optional<bool> locked;
        std::optional<std::optional<DateComponents>> date;
        std::optional<std::optional<DateComponents>> death;
        std::optional<QString> name; // in `ordering`
        ABNameOrdering ordering = kABDefaultNameOrdering;
        std::optional<QString> phoneticName;
        ABNameOrdering phoneticOrdering = kABDefaultNameOrdering;
        std::optional<QString> nickname;
        std::optional<QString> label; // as stored, not localised
        // A kind's name built on the person's name and a text of its own.
        std::optional<QString> derivedName;
    };
    // What was read, emptied first if the person or the address book changed since.
    Read& current() const;
    // The book of the person, which takes the event's changes; null once it is gone.
    AddressBook* book() const;
    // The person the reads come from, looked up once per change (nullptr, logged, when gone).
    const ABPerson* person() const;

    // An integer flag: active unless 0, locked only when 1; absent or undefined gives the default.
    bool integerFlag(const QString& property, bool active) const;
    // Whether the person's list property holds the identifier; false when absent or undefined.
    bool listContains(const QString& property, const QString& identifier) const;

private:
    QString m_addressBookUID;
    // The person's book: it outlives the event unless the location is dropped.
    QPointer<AddressBook> m_book;
    mutable quint64 m_generation = 0;
    mutable quint64 m_personChanges = 0; // ABPerson::changeCount() when last checked
    mutable quint64 m_revision = 0;      // of the person when looked up
    mutable bool m_personLookedUp = false;
    mutable ABPersonPtr m_person;
    mutable Read m_read;
};
