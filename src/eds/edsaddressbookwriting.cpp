// The writing side of EdsAddressBook: which changes it takes, and how they reach EDS without
// losing what another program wrote meanwhile.

#include "eds/edsaddressbook.h"

#include "addressbook/abmultivalue.h"
#include "addressbook/locationkind.h"
#include "addressbook/sourceflagstore.h"
#include "addressbook/vcardpersons.h"
#include "formats/vcard/vcardcontacteditor.h"
#include "formats/vcard/vcardeditor.h"
#include "platform/logging.h"

namespace {

void logWarning(const QString& text)
{
    qCWarning(lcPlatform).noquote() << QStringLiteral("EdsAddressBook: ") + text;
}

// Whether every property is as the person holds it in the values read from a card.
bool holds(const ABValues& read, const ABPerson& person, const QSet<QString>& properties)
{
    // Only the given properties are compared, so a difference elsewhere on the card does not
    // count, and an empty set always holds.
    for (const QString& property : properties) {
        QVariant mine = person.valueForProperty(property);
        QVariant theirs = read.value(property);
        if (VCardPersons::typeOf(property) == kABIntegerProperty) {
            // Validity is compared before the numbers because an invalid variant converts to 0.
            // Without that, a property missing from the card and one the person holds as 0 would
            // pass for the same.
            if (mine.isValid() != theirs.isValid() ||
                (mine.isValid() && mine.toLongLong() != theirs.toLongLong()))
                return false;
        } else if (VCardPersons::typeOf(property) == kABArrayProperty) {
            if (mine.toStringList() != theirs.toStringList())
                return false;
        } else if (mine != theirs) {
            return false;
        }
    }
    return true;
}

// Why the new other dates change one that is read only; empty if they do not.
QString readOnlyDateChange(const QSet<QString>& readOnly, const QVariant& before, const QVariant& after)
{
    const ABMultiValue now = before.value<ABMultiValue>();
    const ABMultiValue next = after.value<ABMultiValue>();
    // Entries are matched by identifier and not by position, so a mere reordering is no change. A
    // read-only identifier in the new value needs a counterpart with an equal date in the old one;
    // j is negative when there is none, and that counts as a change too.
    for (qsizetype i = 0; i < next.count(); ++i) {
        const QString id = next.identifierAtIndex(i);
        const qsizetype j = now.indexForIdentifier(id);
        if (readOnly.contains(id) && (j < 0 || !(now.valueAtIndex(j).value<DateComponents>() ==
                                                 next.valueAtIndex(i).value<DateComponents>())))
            return QStringLiteral("Android's contact events are read, not written");
    }
    return {};
}

} // namespace

bool EdsAddressBook::refuse(const ABPerson& person, const QString& property, const QString& why) const
{
    // The result is false whatever the reason, so that a caller can log and refuse in one
    // expression, as in "check || refuse(...)".
    logWarning(QStringLiteral("cannot change %1 of '%2': %3").arg(property, person.uniqueId(), why));
    return false;
}

bool EdsAddressBook::acceptsValue(const ABPerson& person, const QVariant& value,
                                  const QString& property) const
{
    const Contact* contact = contactOf(person);
    if (!contact)
        return refuse(person, property, QStringLiteral("the person is no longer in the address book"));
    // Such a contact takes flag properties only, and those only while the flag store reports no
    // problem. The kind of property is tested first, so a date is refused with the same reason
    // whatever state the store is in.
    if (isNeverWritten(*contact)) {
        if (!SourceFlagStore::isFlagProperty(property))
            return refuse(person, property, QStringLiteral("the address book is only read"));
        if (!m_flags.problem().isEmpty()) {
            const QString location = Locations::GnomeScheme + contact->book;
            if (m_refusals.value(location) != m_flags.problem()) {
                m_refusals.insert(location, QStringLiteral("a change was not stored: %1").arg(m_flags.problem()));
                // Only the report changes, not the book: tell its readers at once.
                Q_EMIT const_cast<EdsAddressBook*>(this)->problemsChanged();
            }
            return refuse(person, property, m_flags.problem());
        }
        return valueHasType(value, VCardPersons::typeOf(property)) ||
               refuse(person, property, QStringLiteral("a value of the wrong kind"));
    }
    // Both checks report through why. The read-only dates come first, and canStore() runs only if
    // they left why empty, so the more particular reason is the one that gets logged.
    QString why;
    if (property == kABOtherDateComponentsProperty)
        why = readOnlyDateChange(contact->read.readOnlyDates, person.valueForProperty(property), value);
    if (why.isEmpty() && VCardPersons::canStore(person.values(), value, property, &why))
        return true;
    return refuse(person, property, why);
}

bool EdsAddressBook::acceptsRemoval(const ABPerson& person, const QString& property) const
{
    const Contact* contact = contactOf(person);
    if (!contact)
        return refuse(person, property, QStringLiteral("the person is no longer in the address book"));
    // Removing a flag is judged as if its present value were set again, so a problem of the flag
    // store refuses a removal just as it refuses a new value.
    if (isNeverWritten(*contact))
        return SourceFlagStore::isFlagProperty(property)
                   ? acceptsValue(person, person.valueForProperty(property), property)
                   : refuse(person, property, QStringLiteral("the address book is only read"));
    return VCardPersons::canRemove(property) ||
           refuse(person, property, QStringLiteral("the property cannot be removed here"));
}

void EdsAddressBook::personChanged(ABPerson& person, const QString& property)
{
    auto it = m_contacts.find(person.uniqueId());
    if (it == m_contacts.end())
        return;
    // The two kinds of contact part here. For one that is never written the store gets the value
    // at once and pending stays untouched, so save() passes the contact by and saves the store as
    // a whole.
    if (isNeverWritten(*it)) {
        // A valid value is brought to a plain long long or string list before it is stored. An
        // invalid one, which stands for no value, is handed on as it is and not turned into 0 or
        // an empty list.
        QVariant kept = person.valueForProperty(property);
        if (kept.isValid())
            kept = VCardPersons::typeOf(property) == kABIntegerProperty ? QVariant(kept.toLongLong())
                                                                        : QVariant(kept.toStringList());
        m_flags.setFlag(Locations::GnomeScheme + it->book, it->uid, property, kept);
        return;
    }
    // Only the name is noted. The value is taken from the person when the card is made, so several
    // changes of one property before a save end in a single write of the last one.
    it->pending.insert(property);
    // Both views of the other dates show the same entries.
    if (property == kABOtherDateComponentsProperty)
        valuesOf(person).insert(kABOtherDatesProperty, person.valueForProperty(property));
}

bool EdsAddressBook::hasUnsavedChanges() const
{
    return m_flags.hasUnsavedChanges() ||
           std::any_of(m_contacts.begin(), m_contacts.end(),
                       [](const Contact& c) { return !c.pending.isEmpty(); });
}

bool EdsAddressBook::save()
{
    // One contact that cannot be written does not keep the others from being tried; ok only
    // remembers that something failed.
    bool ok = true;
    for (Contact& contact : m_contacts) {
        if (contact.pending.isEmpty())
            continue;
        const QString id = contact.person->uniqueId();
        QString why;
        const bool written = write(contact, &why);
        if (!written)
            logWarning(QStringLiteral("could not write '%1': %2").arg(id, why));
        setProblem(m_writeProblems, id, written ? QString() : why);
        ok = written && ok;
    }
    if (m_flags.hasUnsavedChanges()) {
        QString error;
        const bool saved = m_flags.save(&error);
        setProblem(m_writeProblems, m_flags.path(), saved ? QString() : error);
        ok = saved && ok;
    }
    // Refusals stay reported until a save in which everything went through and the flag store has
    // no problem left.
    if (ok && !m_refusals.isEmpty() && m_flags.problem().isEmpty()) {
        m_refusals.clear();
        Q_EMIT problemsChanged();
    }
    return ok;
}

bool EdsAddressBook::write(Contact& contact, QString* why)
{
    Book* book = bookOf(contact.book);
    if (!book) {
        *why = QStringLiteral("its address book is no longer read");
        return false;
    }
    // Each round fetches the contact anew, so nothing is carried over from a collision. With
    // WriteAttempts at 4, three collisions and then a clean round still end in success, while a
    // fourth collision leaves the loop. A failure returns at once and leaves pending as it was.
    for (int attempt = 0; attempt < WriteAttempts; ++attempt) {
        switch (attemptWrite(*book, contact, why)) {
        case Attempt::Written:
            contact.pending.clear();
            return true;
        case Attempt::Failed:
            return false;
        case Attempt::Again:
            break;
        }
    }
    // The change stays pending: the next save tries again.
    *why = QStringLiteral("another program changed the contact each time it was about to be "
                          "written (%1 times); nothing of either change was lost")
               .arg(WriteAttempts);
    return false;
}

EdsAddressBook::Attempt EdsAddressBook::attemptWrite(Book& book, Contact& contact, QString* why)
{
    const ABPerson& person = *contact.person;
    // This copy is the base of the edit and is kept unchanged, since the later fetch is compared
    // with it byte for byte.
    std::optional<QByteArray> fresh = book.book->fetchCard(contact.uid, why);
    if (!fresh) {
        if (why->isEmpty())
            *why = QStringLiteral("the contact is no longer in its address book");
        return Attempt::Failed;
    }
    const VCardFile parsed = VCardFile::parse(*fresh);
    // The editor below is pointed at card 0, so the text must hold exactly that one card.
    if (parsed.cards().size() != 1 || !parsed.cards().first().isWritable()) {
        *why = QStringLiteral("its card cannot be rewritten without loss");
        return Attempt::Failed;
    }
    VCardEditor editor(parsed);
    VCardContactEditor cardEditor(editor, 0);
    // Only the pending properties are applied. The person's other values may be older than the
    // fresh card and must not overwrite it.
    if (!VCardPersons::apply(cardEditor, person, contact.pending, why))
        return Attempt::Failed;
    if (!editor.hasChanges())
        return Attempt::Written; // the card says so already
    const QByteArray card = editor.result();
    // Every line but the changed ones as it was, each changed one what we meant.
    if (!editor.verify(VCardFile::parse(card), why))
        return Attempt::Failed;
    if (m_beforeSend)
        m_beforeSend(person.uniqueId());
    // EDS takes a card made from a stale copy: what changed since our fetch is looked for here.
    QString error;
    const std::optional<QByteArray> now = book.book->fetchCard(contact.uid, &error);
    // A failed fetch gives nullopt, which differs from fresh as well, so the card is sent only if
    // the contact could be read again and is still the one the edit started from.
    if (now != fresh) {
        logWarning(QStringLiteral("'%1' changed while it was written; applying the change again")
                       .arg(person.uniqueId()));
        return Attempt::Again;
    }
    if (!book.book->modifyCard(card, why))
        return Attempt::Failed;
    // Another writer right after ours, from a copy older than ours, would have undone it.
    const std::optional<QByteArray> after = book.book->fetchCard(contact.uid, &error);
    // Only our pending properties have to match; another program's change to other lines is no
    // reason to write again. A failed read-back also leads to another round, which ends in Written
    // without sending if the fresh card turns out to need no edit.
    if (!after || !holds(EdsCards::read(*after).values, person, contact.pending))
        return Attempt::Again;
    return Attempt::Written;
}
