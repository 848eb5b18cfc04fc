#pragma once

// The vocabulary shared by every address book: the names of the person properties, the kinds
// a property can have, the name orderings and the standard labels.

#include <QString>

enum ABPropertyType : int
{
    kABErrorInProperty = 0, // the property is not defined
    kABStringProperty = 1,
    kABIntegerProperty = 2,
    kABRealProperty = 3,
    kABDateProperty = 4,
    kABArrayProperty = 5,
    kABDictionaryProperty = 6,
    kABDataProperty = 7,
    kABDateComponentsProperty = 8,
    kABMultiValueMask = 0x100,
    kABMultiStringProperty = kABMultiValueMask | kABStringProperty,
    kABMultiDateComponentsProperty = kABMultiValueMask | kABDateComponentsProperty,
};

enum ABNameOrdering : int
{
    kABDefaultNameOrdering = 0,
    kABLastNameFirst = 16,
    kABFirstNameFirst = 32,
};

inline const QString kABUIDProperty = QStringLiteral("UID");
inline const QString kABFirstNameProperty = QStringLiteral("First");
inline const QString kABMiddleNameProperty = QStringLiteral("Middle");
inline const QString kABLastNameProperty = QStringLiteral("Last");
inline const QString kABFirstNamePhoneticProperty = QStringLiteral("FirstPhonetic");
inline const QString kABMiddleNamePhoneticProperty = QStringLiteral("MiddlePhonetic");
inline const QString kABLastNamePhoneticProperty = QStringLiteral("LastPhonetic");
inline const QString kABNicknameProperty = QStringLiteral("Nickname");
// DateComponents; the year is DateComponents::Undefined for a birthday without year.
inline const QString kABBirthdayComponentsProperty = QStringLiteral("BirthdayComponents");
// DateComponents of the day the person died, as far as it is known (each unknown part
// undefined); present whenever the card says the person has died.
inline const QString kABDeathDateComponentsProperty = QStringLiteral("DeathDateComponents");
// ABMultiValue of DateComponents, one entry per other date, with labels.
inline const QString kABOtherDateComponentsProperty = QStringLiteral("ABOtherDateComponents");
// The same entries (identifiers, labels and values) as kABOtherDateComponentsProperty.
inline const QString kABOtherDatesProperty = QStringLiteral("ABOtherDates");
// ABMultiValue of address texts, with labels and a primary entry.
inline const QString kABEmailProperty = QStringLiteral("Email");

// Standard labels; ABLocalizedPropertyOrLabel turns them into the user's language.
inline const QString kABAnniversaryLabel = QStringLiteral("_$!<Anniversary>!$_");
inline const QString kABOtherLabel = QStringLiteral("_$!<Other>!$_");
inline const QString kABHomeLabel = QStringLiteral("_$!<Home>!$_");
inline const QString kABWorkLabel = QStringLiteral("_$!<Work>!$_");
