#include "model/qmaddressbookevent.h"

#include "model/addressbookopener.h"
#include "platform/addressbook/ablabels.h"
#include "platform/addressbook/addressbook.h"
#include "platform/logging.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"

QMAddressBookEvent::QMAddressBookEvent(const ABPerson& person) : m_addressBookUID(person.uniqueId())
{
}

ABPersonPtr QMAddressBookEvent::addressBookPerson() const
{
    ABPersonPtr person = AddressBook::sharedAddressBook().recordForUniqueId(m_addressBookUID);
    if (!person)
        qCWarning(lcModel).noquote()
            << QStringLiteral("ABRecord for UID '%1' nil or not of class ABPerson")
                   .arg(m_addressBookUID);
    return person;
}

QString QMAddressBookEvent::completeNameWithFirstName(const QString& firstName,
                                                      const QString& middleName,
                                                      const QString& lastName)
{
    const bool lastFirst =
        AddressBook::sharedAddressBook().defaultNameOrdering() == kABLastNameFirst;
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

QString QMAddressBookEvent::name() const
{
    if (SettingsStore::standard().boolForKey(Keys::UseNickname)) {
        if (!m_cachedNickname) {
            const ABPersonPtr person = addressBookPerson();
            m_cachedNickname =
                person ? person->valueForProperty(kABNicknameProperty).toString() : QString();
        }
        if (!m_cachedNickname->isEmpty())
            return *m_cachedNickname;
    }
    if (!m_cachedName) {
        const ABPersonPtr person = addressBookPerson();
        m_cachedName = person ? completeNameWithFirstName(
                                    person->valueForProperty(kABFirstNameProperty).toString(),
                                    person->valueForProperty(kABMiddleNameProperty).toString(),
                                    person->valueForProperty(kABLastNameProperty).toString())
                              : QStringLiteral("");
    }
    return *m_cachedName;
}

QString QMAddressBookEvent::phoneticName() const
{
    if (!m_cachedPhoneticName) {
        const ABPersonPtr person = addressBookPerson();
        m_cachedPhoneticName =
            person ? completeNameWithFirstName(
                         person->valueForProperty(kABFirstNamePhoneticProperty).toString(),
                         person->valueForProperty(kABMiddleNamePhoneticProperty).toString(),
                         person->valueForProperty(kABLastNamePhoneticProperty).toString())
                   : QString();
    }
    return *m_cachedPhoneticName;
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
        if (!primary.isEmpty() && emails.identifierAtIndex(i) == primary)
            result.prepend(std::move(pair));
        else
            result.append(std::move(pair));
    }
    return result;
}

void QMAddressBookEvent::openInAddressBookEditable(bool edit) const
{
    AddressBookOpener::open(m_addressBookUID, edit);
}

bool QMAddressBookEvent::integerFlag(const QString& property, bool active) const
{
    if (AddressBook::sharedAddressBook().typeOfProperty(property) != kABIntegerProperty)
        return active;
    const ABPersonPtr person = addressBookPerson();
    const QVariant value = person ? person->valueForProperty(property) : QVariant();
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    if (!value.isValid() || !ok)
        return active;
    return active ? n != 0 : n == 1;
}

bool QMAddressBookEvent::listContains(const QString& property, const QString& identifier) const
{
    if (AddressBook::sharedAddressBook().typeOfProperty(property) != kABArrayProperty)
        return false;
    const ABPersonPtr person = addressBookPerson();
    const QVariant value = person ? person->valueForProperty(property) : QVariant();
    return value.isValid() && value.toStringList().contains(identifier);
}
