#pragma once

// What a card says about a person, read from its lines: identifier, names and their phonetic
// forms, nickname, birthday, date of death, other dates with labels, e-mail addresses with
// labels and the primary one, where the picture is, and the X-QUILLMERE- extension values. Android's contact
// events count as other dates (type 1 anniversary, 2 other, 0 custom with its label) and type 3
// as the birthday when the card has no BDAY. The picture itself
// is decoded only when asked for (pictureData).
//
// Entry identifiers of other dates and e-mail addresses. An entry's identifier is its
// PROP-ID parameter when it has a valid one (1-255 of A-Z a-z 0-9 - _). Otherwise it is
// derived from what the entry says: "qm" followed by 16 characters of the base64url form of
// the SHA-1 of the property name in upper case, the label and the value as written (unfolded,
// not decoded), separated by NUL bytes; a second entry with the same content gets "-2"
// appended, a third "-3", in card order. Neither the group nor the position enters it, so the
// identifier survives other entries being added or removed and groups being renumbered. When
// a value of such an entry changes or a flag is stored for it, the writer stores the identifier
// as its PROP-ID in the same write, so that it keeps its identity from then on.

#include "formats/vcard/vcarddate.h"
#include "formats/vcard/vcardfile.h"

#include <QList>
#include <QString>
#include <optional>

namespace VCardLabels {
// The labels of other dates the way Apple's cards spell the standard ones.
inline const QString Anniversary = QStringLiteral("_$!<Anniversary>!$_");
inline const QString Other = QStringLiteral("_$!<Other>!$_");
inline const QString Home = QStringLiteral("_$!<Home>!$_");
inline const QString Work = QStringLiteral("_$!<Work>!$_");
} // namespace VCardLabels

struct VCardOtherDate
{
    QString identifier;
    QString label; // a standard label (VCardLabels) or free text
    VCardDate date;
    int line = -1;      // index in VCard::lines
    QList<int> mirrors; // further lines that state the same date (tools write both spellings)
    bool hasPropId = false;
    // Android's contact events (X-ANDROID-CUSTOM:vnd.android.cursor.item/contact_event;DATE;
    // TYPE;LABEL;…) are read, never rewritten: their line holds more than the date.
    bool readOnly = false;
};

struct VCardEmail
{
    QString identifier;
    QString label;
    QString address;
    int preference = 0; // 1 is the most preferred, 0 none stated
    int line = -1;
};

struct VCardExtension
{
    QByteArray name; // upper case
    QString value;   // decoded and unescaped
    int line = -1;
};

// How much of a card to read: everything, or only what a list of dates shows (the UID, the
// names, the dates with their labels and identifiers, the X-QUILLMERE- values): then no
// e-mail address is read and no picture looked for, and their lines' parameters are not even
// parsed but where they may hold a PROP-ID, which a date's identifier must not take.
enum class VCardReading
{
    Everything,
    Dates
};

struct VCardContact
{
    QString uid;
    int uidLine = -1;
    QString formattedName;
    QString firstName, middleName, lastName, nickname;
    QString firstNamePhonetic, middleNamePhonetic, lastNamePhonetic;
    std::optional<VCardDate> birthday;
    int birthdayLine = -1;            // the BDAY line holding a date, else the first BDAY line
    // The person has died (DEATHDATE): the day as far as the card gives it, every part it
    // leaves out (all of them for a text such as "circa 1800") undefined.
    std::optional<DateComponents> deathDate;
    QList<VCardOtherDate> otherDates; // in card order
    QList<VCardEmail> emails;         // in card order
    QString primaryEmail;             // identifier of the primary address, empty if none is marked
    int photoLine = -1;               // the first PHOTO line with an embedded picture

    // The X-QUILLMERE- extension values, the first line of each name.
    QList<VCardExtension> extensions;
    const VCardExtension* extension(QByteArrayView upperName) const;

    static VCardContact read(const VCardFile& file, const VCard& card,
                             VCardReading what = VCardReading::Everything);
    // The uid read() finds, without reading the rest of the card.
    static QString uidOf(const VCardFile& file, const VCard& card);
    // The decoded picture of an embedded PHOTO line; empty for a link or undecodable data.
    static QByteArray pictureData(const VCardFile& file, const VCard& card, int line);
    // The same from the bytes of that one logical line, as they stand in the file.
    static QByteArray pictureDataFromLine(QByteArrayView lineBytes, VCardVersion version);

    // Text of a line decoded (QUOTED-PRINTABLE, CHARSET) but not unescaped.
    static QString decodedText(const VCardFile& file, const VCard& card, const VCardLine& line,
                               const QList<VCardParameter>& parameters);
};

namespace VCardIds {
bool isValidPropId(QByteArrayView id);
QString derived(QByteArrayView upperName, const QString& label, QByteArrayView rawValue);
} // namespace VCardIds
