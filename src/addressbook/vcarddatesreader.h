#pragma once

// The address book's people read once for a caller that only shows their dates (the print):
// of each card its names, birthday, other dates and flags, and nothing else; no file stays in
// memory longer than its own reading. The cards, their order, the files that count (a file
// reached twice counts once) and the problems are those of VCardAddressBook over the same
// locations.

#include "platform/datecomponents.h"
#include "formats/vcard/vcardcontact.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class SourceFlagStore;

struct VCardPersonDates
{
    // A card's date as plain numbers; the calendar is always the Gregorian one.
    struct Day
    {
        qint64 year = DateComponents::Undefined; // Undefined for a date without year
        qint64 month = DateComponents::Undefined;
        qint64 day = DateComponents::Undefined;
    };
    struct OtherDate
    {
        QString identifier; // of the entry (VCardContact's)
        QString label;      // a standard label (VCardLabels) or free text
        Day date;
        bool listedInactive = false; // its identifier is in X-QUILLMERE-INACTIVE-DATES
        bool listedLocked = false;   // its identifier is in X-QUILLMERE-LOCKED-DATES
    };

    // The names most cards leave out, kept apart so that they cost nothing where absent.
    struct MoreNames
    {
        QString middleName, nickname;
        QString firstNamePhonetic, middleNamePhonetic, lastNamePhonetic;
    };

    QString uid;       // the card's own, empty when it states none
    QString firstName; // the FN when N names nobody, as the address book's person has it
    QString lastName;
    std::unique_ptr<const MoreNames> more; // null when the card has none of them
    std::optional<Day> birthday;
    std::optional<Day> death; // the person has died; the day as far as the card gives it
    QList<OtherDate> otherDates;  // in card order
    std::optional<qint64> active; // X-QUILLMERE-ACTIVE, when it holds a number
    std::optional<qint64> locked; // X-QUILLMERE-LOCKED, when it holds a number

    QString middleName() const { return more ? more->middleName : QString(); }
    QString nickname() const { return more ? more->nickname : QString(); }
    QString firstNamePhonetic() const { return more ? more->firstNamePhonetic : QString(); }
    QString middleNamePhonetic() const { return more ? more->middleNamePhonetic : QString(); }
    QString lastNamePhonetic() const { return more ? more->lastNamePhonetic : QString(); }

    static VCardPersonDates of(const VCardContact& contact);
    VCardPersonDates copy() const;
    // Every field alike; a field added here belongs in copy(), here and in the index
    // (CardIndex, with a new version), which its test compares with this.
    bool operator==(const VCardPersonDates& other) const;
    // Takes the flags an application's own file keeps for the person (SourceFlagStore's) in
    // place of those of the card.
    void overlayFlags(const QHash<QString, QVariant>& flags);
};

namespace VCardDatesReader {

struct Result
{
    // File by file, each file's people in card order: together the order of the book's people.
    std::vector<std::vector<VCardPersonDates>> files;
    std::vector<QString> paths; // of the files, in the same order
    QStringList problems; // worded as VCardAddressBook::readProblems()
    // With an index: how many files came from it and how many were parsed; whether it was
    // written anew, and why it could not be used or written (empty when it could).
    qsizetype filesFromIndex = 0;
    qsizetype filesParsed = 0;
    bool indexWritten = false;
    QString indexProblem;
};

// With an index path, files whose key the index holds are taken from it (one statx each, no
// open, no read) and the index is written anew when a file had to be parsed or is gone
// (CardIndex); without one, every file is read.
Result read(const QStringList& locations, const QString& indexPath = {});
// The flags the store keeps for people of cards that are never written, in place of the
// cards' own, as VCardAddressBook reads them with that store.
void applyKeptFlags(Result& result, const SourceFlagStore& store);

} // namespace VCardDatesReader
