/*
 * Turns a person's dates, as one reading left them, into events that can be listed and shown.
 * appendEventsOf() makes the events of a person; they share one immutable record, and each adds
 * only the number of the date it stands for. That number steers everything: day() uses it to pick
 * the birthday or an entry of the other dates, and the name, the flags, the type and the identity
 * branch on it too. The setters change nothing and log a warning.
 */
#include "model/qmsnapshotevent.h"

#include "model/qmaddressbookevent.h"
#include "addressbook/ablabels.h"
#include "addressbook/addressbook.h"
#include "platform/logging.h"

#include <QLocale>

namespace {

// The parts joined as QMAddressBookEvent::completeNameWithFirstName joins them, in the vCard
// book's ordering (the locale's), which is asked here without reading the book.
QString completeName(const QString& first, const QString& middle, const QString& last)
{
    const bool lastFirst = AddressBook::nameOrderingForLocale(QLocale()) == kABLastNameFirst;
    QStringList parts;
    // Empty parts are left out so that they leave no double space: "Ann", "" and "Lee" give "Ann
    // Lee", or "Lee Ann" where the last name comes first.
    auto add = [&](const QString& part) {
        if (!part.isEmpty())
            parts.append(part);
    };
    if (lastFirst)
        add(last);
    add(first);
    add(middle);
    if (!lastFirst)
        add(last);
    return parts.isEmpty() ? QStringLiteral("") : parts.join(u' ');
}

void refuse(const char* what)
{
    qCWarning(lcModel).noquote() << "QMSnapshotEvent:" << what
                                 << "refused: the address book was read only to be shown";
}

} // namespace

// person must not be null, and otherDate must be BirthdayDate or a valid index into its other
// dates: the accessors use both unchecked.
QMSnapshotEvent::QMSnapshotEvent(std::shared_ptr<const VCardPersonDates> person, int otherDate)
    : m_person(std::move(person)), m_otherDate(otherDate)
{
}

void QMSnapshotEvent::appendEventsOf(const std::shared_ptr<const VCardPersonDates>& person,
                                     QMEventList& events)
{
    if (person->birthday)
        events.append(std::make_shared<QMSnapshotEvent>(person, BirthdayDate));
    for (int i = 0; i < person->otherDates.size(); ++i)
        events.append(std::make_shared<QMSnapshotEvent>(person, i));
}

std::optional<DateComponents> QMSnapshotEvent::deathDateComponents() const
{
    if (!m_person->death)
        return std::nullopt;
    const VCardPersonDates::Day& d = *m_person->death;
    return DateComponents(d.year, d.month, d.day, Calendar::gregorian());
}

// As QMBirthday and QMAnniversary make it of the same card.
QString QMSnapshotEvent::lastingIdentity() const
{
    // Without a UID the card cannot be named for good, so the identity of the base class has to
    // do.
    if (m_person->uid.isEmpty())
        return QMEvent::lastingIdentity();
    const QString entry = m_otherDate == BirthdayDate
                              ? QStringLiteral("BDAY")
                              : m_person->otherDates.at(m_otherDate).identifier;
    // The separator U+001F keeps the parts apart: UID "ab" with entry "c" differs from UID "a"
    // with entry "bc".
    return QStringLiteral("card") + u'\x1f' + m_person->uid + u'\x1f' + entry;
}

// Points into the shared record, so it stays valid as long as this event does. Null only for a
// birthday event of a person without a birthday.
const VCardPersonDates::Day* QMSnapshotEvent::day() const
{
    if (m_otherDate == BirthdayDate)
        return m_person->birthday ? &*m_person->birthday : nullptr;
    return &m_person->otherDates.at(m_otherDate).date;
}

QString QMSnapshotEvent::name() const
{
    const VCardPersonDates& p = *m_person;
    const QString nickname = p.nickname();
    // The nickname needs both the setting in force for this event and a nickname that is not
    // empty; otherwise the full name is shown.
    QString name = QMAddressBookEvent::NameSettingsScope::useNicknameFor(*this) && !nickname.isEmpty()
                       ? nickname
                       : completeName(p.firstName, p.middleName(), p.lastName);
    if (m_otherDate == BirthdayDate)
        return name;
    // Concatenated rather than formatted, so that a '%' in a name stays as it is.
    return name + QStringLiteral(" (") +
           ABLocalizedPropertyOrLabel(p.otherDates.at(m_otherDate).label) + u')';
}

// Neither the nickname nor the label of the date enters here, unlike in name().
QString QMSnapshotEvent::phoneticName() const
{
    const VCardPersonDates& p = *m_person;
    return completeName(p.firstNamePhonetic(), p.middleNamePhonetic(), p.lastNamePhonetic());
}

std::optional<DateComponents> QMSnapshotEvent::dateComponents() const
{
    const VCardPersonDates::Day* d = day();
    if (!d)
        return std::nullopt;
    return DateComponents(d->year, d->month, d->day, Calendar::gregorian());
}

QMEvent::Ymd QMSnapshotEvent::dateNumbers() const
{
    const VCardPersonDates::Day* d = day();
    return d ? Ymd{d->year, d->month, d->day} : Ymd{};
}

void QMSnapshotEvent::setDateComponents(const DateComponents&)
{
    refuse("a new date");
}

// The flags read as the address-book kinds read them: a birthday's from the person's integers
// (active unless 0, locked only when 1), another date's from the person's lists.
bool QMSnapshotEvent::active() const
{
    if (m_otherDate != BirthdayDate)
        return !m_person->otherDates.at(m_otherDate).listedInactive;
    // The two integers are read differently: a stored 2 means active here, but not locked in
    // locked(). A missing one means active and not locked.
    return !m_person->active || *m_person->active != 0;
}

bool QMSnapshotEvent::locked() const
{
    if (m_otherDate != BirthdayDate)
        return m_person->otherDates.at(m_otherDate).listedLocked;
    return m_person->locked && *m_person->locked == 1;
}

void QMSnapshotEvent::setActive(bool)
{
    refuse("a change of the active flag");
}

void QMSnapshotEvent::setLocked(bool)
{
    refuse("a change of the locked flag");
}

quint32 QMSnapshotEvent::type() const
{
    return m_otherDate == BirthdayDate ? BirthdayType : AnniversaryType;
}
