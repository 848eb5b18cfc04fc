/*
 * Turns the label of an entry into text to show: known labels are translated, wrapped ones
 * unwrapped, others returned unchanged.
 */
#include "platform/addressbook/ablabels.h"

#include "platform/addressbook/abtypes.h"

#include <QCoreApplication>

QString ABLocalizedPropertyOrLabel(const QString& label)
{
    if (label == kABAnniversaryLabel)
        return QCoreApplication::translate("AddressBook", "Anniversary");
    if (label == kABOtherLabel)
        return QCoreApplication::translate("AddressBook", "Other");
    if (label == kABHomeLabel)
        return QCoreApplication::translate("AddressBook", "Home");
    if (label == kABWorkLabel)
        return QCoreApplication::translate("AddressBook", "Work");
    // "_$!<Spouse>!$_" has 14 characters, so the 6 from position 4 remain: "Spouse". A wrapping
    // with nothing inside stays as it is.
    if (label.startsWith(QLatin1String("_$!<")) && label.endsWith(QLatin1String(">!$_")) &&
        label.size() > 8)
        return label.sliced(4, label.size() - 8);
    return label;
}
