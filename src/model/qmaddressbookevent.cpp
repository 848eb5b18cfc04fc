/*
 * Reads names, dates, flags and other details of an address-book person, found by unique id. The
 * cached readers first call current(), which empties the cache when the book or the person has
 * changed, and then fetch a missing value through person(). Whether nicknames are used and how
 * names are ordered comes from the innermost NameSettingsScope of the thread, which remembers each
 * answer for a whole pass; without a scope the question is asked every time. The picture and the
 * email addresses are not cached and look the person up afresh.
 */
#include "model/qmaddressbookevent.h"

#include "addressbook/ablabels.h"
#include "addressbook/addressbook.h"
#include "platform/logging.h"

namespace {

// The innermost scope of this thread, if any.
thread_local const QMAddressBookEvent::NameSettingsScope* innermostScope = nullptr;

} // namespace

QMAddressBookEvent::NameSettingsScope::NameSettingsScope() : m_outer(innermostScope)
{
    // Scopes form a stack through m_outer, so they must end in the reverse order of their making,
    // on the thread that made them.
    innermostScope = this;
}

// The nickname setting is known from the start, so no event is asked for it; the ordering still
// waits for its first use.
QMAddressBookEvent::NameSettingsScope::NameSettingsScope(const EventSettings& settings)
    : m_outer(innermostScope), m_useNickname(settings.useNickname)
{
    innermostScope = this;
}

// The innermost scope is kept per thread, so a worker does not see its starter's scope and opens
// one of its own from the shared values.
QMAddressBookEvent::NameSettingsScope::NameSettingsScope(const Shared& shared)
    : m_outer(innermostScope), m_useNickname(shared.useNickname), m_ordering(shared.ordering)
{
    innermostScope = this;
}

// The first event asked answers for all later ones in this scope. The answer is stored without a
// lock, which is why threads get copies from shareWithThreads instead of this object.
bool QMAddressBookEvent::NameSettingsScope::useNickname(const QMEvent& event) const
{
    if (!m_useNickname)
        m_useNickname = event.useNickname();
    return *m_useNickname;
}

// The other dates' names translate their standard labels through a cache that a first use
// fills: filled here, the threads only find what it holds. An ordering not asked for yet is
// asked on each thread of the book it reads (a const question).
QMAddressBookEvent::NameSettingsScope::Shared
QMAddressBookEvent::NameSettingsScope::shareWithThreads() const
{
    for (const QString* label :
         {&kABAnniversaryLabel, &kABOtherLabel, &kABHomeLabel, &kABWorkLabel})
        ABLocalizedPropertyOrLabel(*label);
    return {m_useNickname, m_ordering};
}

bool QMAddressBookEvent::NameSettingsScope::useNicknameFor(const QMEvent& event)
{
    return innermostScope ? innermostScope->useNickname(event) : event.useNickname();
}

// The events of a pass share one book; a pass without address-book events (the print's)
// never asks.
ABNameOrdering QMAddressBookEvent::NameSettingsScope::ordering(const AddressBook* book) const
{
    if (!m_ordering)
        m_ordering = book ? book->defaultNameOrdering()
                          : AddressBook::nameOrderingForLocale(QLocale());
    return *m_ordering;
}

QMAddressBookEvent::NameSettingsScope::~NameSettingsScope()
{
    innermostScope = m_outer;
}

QMAddressBookEvent::QMAddressBookEvent(const ABPerson& person)
    : m_addressBookUID(person.uniqueId()), m_book(person.book())
{
}

AddressBook* QMAddressBookEvent::book() const
{
    return m_book;
}

// Each call looks the person up and logs a miss; person() keeps the result so that the cached
// readers do neither every time.
ABPersonPtr QMAddressBookEvent::addressBookPerson() const
{
    ABPersonPtr person = m_book ? m_book->recordForUniqueId(m_addressBookUID) : nullptr;
    if (!person)
        qCWarning(lcModel).noquote()
            << QStringLiteral("ABRecord for UID '%1' nil or not of class ABPerson")
                   .arg(m_addressBookUID);
    return person;
}

// Returns the cache, emptied first if it is out of date. It is emptied in place, so a reference a
// reader already holds stays valid when person() calls this again.
QMAddressBookEvent::Read& QMAddressBookEvent::current() const
{
    const quint64 generation = AddressBook::generation();
    bool stale = generation != m_generation;
    if (!stale && m_person) {
        // The person is looked at only after some person changed: most passes touch only
        // the events.
        const quint64 changes = ABPerson::changeCount();
        if (changes != m_personChanges) {
            // Some person changed, perhaps another one: if the count went from 10 to 11 but this
            // person's revision is still 3, the cache stays, and noting 11 spares the next call
            // the comparison.
            stale = m_person->revision() != m_revision;
            m_personChanges = changes;
        }
    }
    if (stale) {
        m_read = Read();
        m_person.reset();
        m_personLookedUp = false;
        m_generation = generation;
    }
    return m_read;
}

const ABPerson* QMAddressBookEvent::person() const
{
    current();
    if (!m_personLookedUp) {
        // The count is taken before the lookup, so a change during it makes the next current()
        // compare revisions.
        m_personChanges = ABPerson::changeCount();
        m_person = addressBookPerson();
        m_revision = m_person ? m_person->revision() : 0;
        // Set for a missing person too: the failed lookup is neither repeated nor logged again by
        // the cached readers until the book's generation changes.
        m_personLookedUp = true;
    }
    return m_person.get();
}

// Empty parts are left out, so no double spaces arise, and the middle name follows the first in
// both orders: Ann, May and Lee give "Ann May Lee" or, last name first, "Lee Ann May".
QString QMAddressBookEvent::completeNameWithFirstName(const QString& firstName,
                                                      const QString& middleName,
                                                      const QString& lastName,
                                                      ABNameOrdering ordering)
{
    const bool lastFirst = ordering == kABLastNameFirst;
    QStringList parts;
    auto add = [&](const QString& part) {
        if (!part.isEmpty())
            parts.append(part);
    };
    if (lastFirst)
        add(lastName);
    add(firstName);
    add(middleName);
    if (!lastFirst)
        add(lastName);
    // No parts is the empty text, not nothing: a template around the name still shows.
    return parts.isEmpty() ? QStringLiteral("") : parts.join(u' ');
}

namespace {

ABNameOrdering nameOrdering(const AddressBook* book)
{
    if (innermostScope)
        return innermostScope->ordering(book);
    return book ? book->defaultNameOrdering() : AddressBook::nameOrderingForLocale(QLocale());
}

// The caller chooses the result for a missing person: name() passes an empty text, phoneticName()
// a null one.
QString fullName(const ABPerson* person, const QString& first, const QString& middle,
                 const QString& last, ABNameOrdering ordering, const QString& missing)
{
    if (!person)
        return missing;
    return QMAddressBookEvent::completeNameWithFirstName(
        person->valueForProperty(first).toString(), person->valueForProperty(middle).toString(),
        person->valueForProperty(last).toString(), ordering);
}

} // namespace

QString QMAddressBookEvent::name() const
{
    Read& read = current();
    if (NameSettingsScope::useNicknameFor(*this)) {
        // An empty nickname is cached as well, so a person without one is asked once and the full
        // name is used from then on.
        if (!read.nickname) {
            const ABPerson* p = person();
            read.nickname = p ? p->valueForProperty(kABNicknameProperty).toString() : QString();
        }
        if (!read.nickname->isEmpty())
            return *read.nickname;
    }
    const ABNameOrdering ordering = nameOrdering(m_book);
    // current() does not watch the ordering, so the cached name is kept together with the ordering
    // it was built for and built again when that differs.
    if (!read.name || read.ordering != ordering) {
        read.name = fullName(person(), kABFirstNameProperty, kABMiddleNameProperty,
                             kABLastNameProperty, ordering, QStringLiteral(""));
        read.ordering = ordering;
    }
    return *read.name;
}

QString QMAddressBookEvent::phoneticName() const
{
    Read& read = current();
    const ABNameOrdering ordering = nameOrdering(m_book);
    if (!read.phoneticName || read.phoneticOrdering != ordering) {
        read.phoneticName =
            fullName(person(), kABFirstNamePhoneticProperty, kABMiddleNamePhoneticProperty,
                     kABLastNamePhoneticProperty, ordering, QString());
        read.phoneticOrdering = ordering;
    }
    return *read.phoneticName;
}

std::optional<DateComponents> QMAddressBookEvent::deathDateComponents() const
{
    Read& read = current();
    if (!read.death) {
        const ABPerson* p = person();
        const QVariant value = p ? p->valueForProperty(kABDeathDateComponentsProperty) : QVariant();
        // Two optionals are nested: the outer says that the person was asked, the inner whether
        // there is a date. The typed empty value fills the outer one; a bare nullopt would clear
        // it and the question would be repeated.
        read.death = value.canConvert<DateComponents>()
                         ? std::optional<DateComponents>(value.value<DateComponents>())
                         : std::nullopt;
    }
    return *read.death;
}

// The card's id serves as identity when the person says it lasts; otherwise, or without a person,
// the base class decides. The separator is a control character, which keeps the parts apart.
QString QMAddressBookEvent::lastingIdentity() const
{
    const ABPerson* p = person();
    if (!p || !p->hasLastingUniqueId())
        return QMEvent::lastingIdentity();
    return QStringLiteral("card") + u'\x1f' + m_addressBookUID + u'\x1f' + entryKey();
}

Picture QMAddressBookEvent::image() const
{
    const ABPersonPtr person = addressBookPerson();
    return person ? Picture{person->imageData()} : Picture();
}

QList<std::pair<QString, QString>> QMAddressBookEvent::emailAddressesAndLabels() const
{
    QList<std::pair<QString, QString>> result;
    const ABPersonPtr person = addressBookPerson();
    if (!person)
        return result;
    const ABMultiValue emails = person->valueForProperty(kABEmailProperty).value<ABMultiValue>();
    const QString primary = emails.primaryIdentifier();
    for (qsizetype i = 0; i < emails.count(); ++i) {
        std::pair<QString, QString> pair(emails.valueAtIndex(i).toString(),
                                         ABLocalizedPropertyOrLabel(emails.labelAtIndex(i)));
        // The primary address goes to the front and the others keep their order: a, b, c with b as
        // primary gives b, a, c. An empty primary identifier moves nothing.
        if (!primary.isEmpty() && emails.identifierAtIndex(i) == primary)
            result.prepend(std::move(pair));
        else
            result.append(std::move(pair));
    }
    return result;
}

QString QMAddressBookEvent::cardFile() const
{
    return m_book ? m_book->fileForPerson(m_addressBookUID) : QString();
}

std::optional<QStringList> QMAddressBookEvent::showCommand() const
{
    return m_book ? m_book->showCommand(m_addressBookUID) : std::nullopt;
}

// The active argument is both the fallback and the choice of test. When true, a number other than
// 0 keeps the flag on; when false, 1 alone turns it on. So a 2 gives true in the first case and
// false in the second, and a missing or non-numeric value gives the argument back.
bool QMAddressBookEvent::integerFlag(const QString& property, bool active) const
{
    if (!m_book || m_book->typeOfProperty(property) != kABIntegerProperty)
        return active;
    const ABPerson* p = person();
    const QVariant value = p ? p->valueForProperty(property) : QVariant();
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    if (!value.isValid() || !ok)
        return active;
    return active ? n != 0 : n == 1;
}

// The property must be registered as an array in the book; a missing person or value counts as an
// empty list. The identifier has to match a whole element, case included.
bool QMAddressBookEvent::listContains(const QString& property, const QString& identifier) const
{
    if (!m_book || m_book->typeOfProperty(property) != kABArrayProperty)
        return false;
    const ABPerson* p = person();
    const QVariant value = p ? p->valueForProperty(property) : QVariant();
    return value.isValid() && value.toStringList().contains(identifier);
}
