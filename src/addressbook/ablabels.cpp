#include "addressbook/ablabels.h"

#include "addressbook/abtypes.h"
#include "platform/localization.h"

#include <QCoreApplication>

// Asked for every other date of every person when the list is sorted by name: the
// translations are remembered until another language is installed.

QString ABLocalizedPropertyOrLabel(const QString& label)
{
    if (label == kABAnniversaryLabel)
        return Localization::cachedTranslate("AddressBook",
                                             QT_TRANSLATE_NOOP("AddressBook", "Anniversary"));
    if (label == kABOtherLabel)
        return Localization::cachedTranslate("AddressBook",
                                             QT_TRANSLATE_NOOP("AddressBook", "Other"));
    if (label == kABHomeLabel)
        return Localization::cachedTranslate("AddressBook",
                                             QT_TRANSLATE_NOOP("AddressBook", "Home"));
    if (label == kABWorkLabel)
        return Localization::cachedTranslate("AddressBook",
                                             QT_TRANSLATE_NOOP("AddressBook", "Work"));
    if (label.startsWith(QLatin1String("_$!<")) && label.endsWith(QLatin1String(">!$_")) &&
        label.size() > 8)
        return label.sliced(4, label.size() - 8);
    return label;
}
