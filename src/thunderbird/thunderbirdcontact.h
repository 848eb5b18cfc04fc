#pragma once

// What a card of a Thunderbird address book says about a person, in the form the vCard address
// book reads its cards into (VCardContact): the card's own vCard, read by the vCard reader
// with every dialect it knows, when the card has one that holds a card; otherwise the split
// fields older books keep (DisplayName, FirstName, LastName, NickName, the phonetic names,
// PrimaryEmail, SecondEmail, BirthYear/-Month/-Day, AnniversaryYear/-Month/-Day). The card's
// uid in the book is the person's identifier whatever its vCard says.

#include "formats/vcard/vcardcontact.h"
#include "formats/vcard/vcardfile.h"
#include "thunderbird/thunderbirdbookreader.h"

#include <optional>

struct ThunderbirdContact
{
    VCardContact contact;
    VCardFile file;       // the parsed vCard the contact's lines point into; empty for split fields
    QByteArray photoLine; // the bytes of the vCard's embedded PHOTO line, if any
    VCardVersion version = VCardVersion::V40;
    QString photoName; // the file in the profile's Photos folder, when the card names one

    static ThunderbirdContact of(const ThunderbirdCard& card);
    // The identifier the anniversary of the split fields has among the other dates.
    static inline const QString SplitAnniversaryId = QStringLiteral("anniversary");
};

namespace ThunderbirdDates {

// A date from year, month and day fields as Thunderbird stores them; an empty or 0 year is a
// date without year; nothing when month or day is missing or the day cannot be.
std::optional<DateComponents> fromFields(const QString& year, const QString& month, const QString& day);

} // namespace ThunderbirdDates
