#pragma once

// How a card and a person record of the vCard address book correspond: which properties a
// card yields, and how changed properties are written back into it. The application's four
// custom properties are stored as X- extension properties:
//   "harbordyne.Quillmere.active"             X-QUILLMERE-ACTIVE          integer
//   "harbordyne.Quillmere.locked"             X-QUILLMERE-LOCKED          integer
//   "harbordyne.Quillmere.inactiveOtherDates" X-QUILLMERE-INACTIVE-DATES  list of identifiers
//   "harbordyne.Quillmere.lockedOtherDates"   X-QUILLMERE-LOCKED-DATES    list of identifiers
// Lists are written as one text value with escaped commas ("id1\,id2") and read with escaped
// or plain commas. A card whose N gives no name at all lends its FN as the first name.

#include "addressbook/abperson.h"
#include "addressbook/abtypes.h"
#include "formats/vcard/vcardcontact.h"

#include <QSet>

class VCardContactEditor;

namespace VCardPersons {

struct CustomProperty
{
    QString name;
    QByteArray vcardName;
    ABPropertyType type;
};

const QList<CustomProperty>& customProperties();
const CustomProperty* customProperty(const QString& name);
// The type of a property this book knows, kABErrorInProperty otherwise.
ABPropertyType typeOf(const QString& property);

ABValues valuesFor(const VCardContact& contact);
// The identifiers of a list property's text, with escaped or plain commas.
QStringList listFromText(const QString& text);

// Whether the vCard book can store the value (right shape, writable date, entries it has).
bool canStore(const ABValues& current, const QVariant& value, const QString& property,
              QString* why);
bool canRemove(const QString& property);

// Writes the person's present values of the properties into its card; false (with the reason)
// when something could not be written.
bool apply(VCardContactEditor& editor, const ABPerson& person, const QSet<QString>& properties,
           QString* why);

} // namespace VCardPersons
