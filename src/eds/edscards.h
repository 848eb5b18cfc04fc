#pragma once

// What the application takes from one of EDS's raw cards, read with the vCard reader: EDS's
// own fields miss vCard 4's ANNIVERSARY, X-ANNIVERSARY and birthdays without a year.

#include "addressbook/abvalues.h"
#include "formats/vcard/vcardfile.h"

#include <QByteArray>
#include <QSet>
#include <QString>

struct EdsContact
{
    QString uid; // the card's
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

} // namespace EdsCards
