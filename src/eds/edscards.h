#pragma once

// What the application takes from one of EDS's raw cards, read with the vCard reader (EDS's
// own fields miss vCard 4's ANNIVERSARY, X-ANNIVERSARY and birthdays without a year), and a
// form of a card's properties that does not depend on how EDS wrote them, to tell what a
// write changed.

#include "addressbook/abvalues.h"
#include "formats/vcard/vcardfile.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

struct EdsContact
{
    ABValues values;
    // Whether the card reads back exactly enough to be rewritten without loss.
    bool writable = false;
    QSet<QString> readOnlyDates; // Android's contact events
    QByteArray photoLine;        // an embedded PHOTO line, as written
    VCardVersion version = VCardVersion::V30;
    QString photoFile; // else the local file a PHOTO line names (EDS keeps pictures so)
    QString problem;   // why nothing could be read; empty when it was
};

namespace EdsCards {

EdsContact read(const QByteArray& vcard);

// One text for each property line: its group and name in upper case, its parameters merged
// by name with their values in order, and its value as written, unfolded; sorted. Lines whose
// upper-case name is in leaveOut are left out.
QStringList properties(const QByteArray& vcard, const QSet<QByteArray>& leaveOut = {});

// The properties EDS itself sets on every write.
const QSet<QByteArray>& edsOwnProperties();

} // namespace EdsCards
