/*
 * Translates between a parsed vCard and the property map of an address book person. valuesFor
 * builds the map from a card, canStore and canRemove judge a single proposed change, and apply
 * writes changed properties back through a VCardContactEditor. The table in customProperties
 * serves both directions for the X- extensions, so each one's names and kind are set in one place.
 * apply converts values without checking their kind again, so a change must have passed canStore
 * or canRemove first.
 */
#include "addressbook/vcardpersons.h"

#include "addressbook/abmultivalue.h"
#include "addressbook/addressbook.h"
#include "formats/vcard/vcardcontacteditor.h"

namespace VCardPersons {

namespace {

// Only year, month and day count. A date without a year therefore differs from the same day with
// one, and apply writes it.
bool sameDay(const DateComponents& a, const DateComponents& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool isDate(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<DateComponents>();
}

} // namespace

QStringList listFromText(const QString& text)
{
    // Every backslash goes before the split, so "a\,b" and "a,b" both give a and b; blank items,
    // as in "a,,b", are dropped. An identifier can thus hold neither a comma nor a backslash.
    QStringList items;
    for (const QString& item : QString(text).remove(u'\\').split(u','))
        if (const QString trimmed = item.trimmed(); !trimmed.isEmpty())
            items.append(trimmed);
    return items;
}

const QList<CustomProperty>& customProperties()
{
    // Built on first use and not changed afterwards, so the pointers customProperty hands out stay
    // valid while the program runs.
    static const QList<CustomProperty> properties = {
        {QStringLiteral("harbordyne.Quillmere.active"), "X-QUILLMERE-ACTIVE", kABIntegerProperty},
        {QStringLiteral("harbordyne.Quillmere.locked"), "X-QUILLMERE-LOCKED", kABIntegerProperty},
        {QStringLiteral("harbordyne.Quillmere.inactiveOtherDates"), "X-QUILLMERE-INACTIVE-DATES",
         kABArrayProperty},
        {QStringLiteral("harbordyne.Quillmere.lockedOtherDates"), "X-QUILLMERE-LOCKED-DATES",
         kABArrayProperty},
    };
    return properties;
}

const CustomProperty* customProperty(const QString& name)
{
    for (const CustomProperty& p : customProperties())
        if (p.name == name)
            return &p;
    return nullptr;
}

ABPropertyType typeOf(const QString& property)
{
    if (const CustomProperty* c = customProperty(property))
        return c->type;
    return AddressBook::builtInPropertyTypes().value(property, kABErrorInProperty);
}

ABValues valuesFor(const VCardContact& c)
{
    ABValues v;
    // An empty text leaves its key out, so a missing name is an absent property rather than an
    // empty one.
    auto text = [&](const QString& property, const QString& value) {
        if (!value.isEmpty())
            v.insert(property, value);
    };
    v.insert(kABUIDProperty, c.uid);
    // A middle name alone counts as a name. With N empty and an FN of "City Choir", the first name
    // becomes "City Choir"; with only a last name, the first name stays absent.
    const bool named = !c.firstName.isEmpty() || !c.middleName.isEmpty() || !c.lastName.isEmpty();
    text(kABFirstNameProperty, named ? c.firstName : c.formattedName);
    text(kABMiddleNameProperty, c.middleName);
    text(kABLastNameProperty, c.lastName);
    text(kABFirstNamePhoneticProperty, c.firstNamePhonetic);
    text(kABMiddleNamePhoneticProperty, c.middleNamePhonetic);
    text(kABLastNamePhoneticProperty, c.lastNamePhonetic);
    text(kABNicknameProperty, c.nickname);
    if (c.birthday)
        v.insert(kABBirthdayComponentsProperty, QVariant::fromValue(c.birthday->date));
    if (c.deathDate)
        v.insert(kABDeathDateComponentsProperty, QVariant::fromValue(*c.deathDate));
    if (!c.otherDates.isEmpty()) {
        ABMultiValue dates;
        for (const VCardOtherDate& d : c.otherDates)
            dates.append(QVariant::fromValue(d.date.date), d.label, d.identifier);
        // The same list is stored under both keys; canStore accepts a change under the components
        // key only.
        const QVariant value = QVariant::fromValue(dates);
        v.insert(kABOtherDateComponentsProperty, value);
        v.insert(kABOtherDatesProperty, value);
    }
    if (!c.emails.isEmpty()) {
        ABMultiValue emails;
        for (const VCardEmail& e : c.emails)
            emails.append(e.address, e.label, e.identifier);
        emails.setPrimaryIdentifier(c.primaryEmail);
        v.insert(kABEmailProperty, QVariant::fromValue(emails));
    }
    for (const CustomProperty& p : customProperties()) {
        const VCardExtension* e = c.extension(p.vcardName);
        if (!e)
            continue;
        if (p.type == kABIntegerProperty) {
            bool ok = false;
            // Text that is no whole number leaves the property out: " 1 " gives 1, "yes" gives
            // nothing.
            const qint64 n = e->value.trimmed().toLongLong(&ok);
            if (ok)
                v.insert(p.name, n);
        } else {
            v.insert(p.name, listFromText(e->value));
        }
    }
    v.squeeze();
    return v;
}

// Checks the kind and content of a value without changing anything. On refusal the reason goes to
// why, which must not be null; on success why is left as it was.
bool canStore(const ABValues& current, const QVariant& value, const QString& property, QString* why)
{
    if (property == kABBirthdayComponentsProperty) {
        if (isDate(value) && VCardDates::isWritable(value.value<DateComponents>()))
            return true;
        *why = QStringLiteral("not a date a card can hold");
        return false;
    }
    if (property == kABOtherDateComponentsProperty) {
        if (value.metaType() != QMetaType::fromType<ABMultiValue>()) {
            *why = QStringLiteral("not a list of dates");
            return false;
        }
        const ABMultiValue now = current.value(property).value<ABMultiValue>();
        const ABMultiValue next = value.value<ABMultiValue>();
        if (now.count() != next.count()) {
            *why = QStringLiteral("other dates can be changed, not added or removed");
            return false;
        }
        // Identifiers are compared by position, so swapping two entries is refused as well,
        // although none is added or removed.
        for (qsizetype i = 0; i < next.count(); ++i) {
            const QVariant d = next.valueAtIndex(i);
            if (next.identifierAtIndex(i) != now.identifierAtIndex(i) || !isDate(d) ||
                !VCardDates::isWritable(d.value<DateComponents>())) {
                *why = QStringLiteral("other dates can be changed, not added or removed");
                return false;
            }
        }
        return true;
    }
    if (const CustomProperty* c = customProperty(property)) {
        const int id = value.metaType().id();
        // A bool passes as an integer because apply writes it through toLongLong: true becomes 1.
        // A double or a text is refused.
        const bool ok =
            c->type == kABIntegerProperty
                ? (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt ||
                   id == QMetaType::ULongLong || id == QMetaType::Bool)
                : (id == QMetaType::QStringList || id == QMetaType::QVariantList);
        if (!ok)
            *why = QStringLiteral("a value of the wrong kind");
        return ok;
    }
    *why = QStringLiteral("the property cannot be changed here");
    return false;
}

bool canRemove(const QString& property)
{
    return property == kABBirthdayComponentsProperty || customProperty(property);
}

bool apply(VCardContactEditor& editor, const ABPerson& person, const QSet<QString>& properties,
           QString* why)
{
    // Each editor call stands before "&& ok", so one failure does not keep the remaining changes
    // from being tried, and a later success cannot hide it.
    bool ok = true;
    const VCardContact& card = editor.contact();
    for (const QString& property : properties) {
        const QVariant value = person.valueForProperty(property);
        if (property == kABBirthdayComponentsProperty) {
            if (!value.isValid()) {
                ok = editor.setBirthday(std::nullopt) && ok;
            } else if (!card.birthday ||
                       !sameDay(card.birthday->date, value.value<DateComponents>())) {
                ok = editor.setBirthday(value.value<DateComponents>()) && ok;
            }
        } else if (property == kABOtherDateComponentsProperty) {
            const ABMultiValue dates = value.value<ABMultiValue>();
            for (qsizetype i = 0; i < dates.count(); ++i) {
                const QString id = dates.identifierAtIndex(i);
                const DateComponents d = dates.valueAtIndex(i).value<DateComponents>();
                // Entries are found by identifier, not position, since the card may no longer
                // match the list the person holds. A missing one is reported and the others are
                // still written.
                const auto entry =
                    std::find_if(card.otherDates.begin(), card.otherDates.end(),
                                 [&](const VCardOtherDate& e) { return e.identifier == id; });
                if (entry == card.otherDates.end()) {
                    *why = QStringLiteral("the other date %1 is no longer in the card").arg(id);
                    ok = false;
                } else if (!sameDay(entry->date.date, d)) {
                    ok = editor.setOtherDate(id, d) && ok;
                }
            }
        } else if (const CustomProperty* c = customProperty(property)) {
            if (!value.isValid()) {
                ok = editor.removeExtension(c->vcardName) && ok;
            } else if (c->type == kABIntegerProperty) {
                ok = editor.setExtension(c->vcardName, QString::number(value.toLongLong())) && ok;
            } else {
                const QStringList ids = value.toStringList();
                // An entry known by its derived identifier keeps it only once it is written down.
                for (const QString& id : ids)
                    editor.ensurePropId(id);
                ok = (ids.isEmpty() ? editor.removeExtension(c->vcardName)
                                    : editor.setExtensionList(c->vcardName, ids)) &&
                     ok;
            }
        }
    }
    // A specific reason set above is kept. The test relies on why being empty on entry, otherwise
    // the caller's old text would remain.
    if (!ok && why->isEmpty())
        *why = QStringLiteral("the card cannot take the change");
    return ok;
}

} // namespace VCardPersons
