// Writes a birthday list file for the checks that run the real program:
//   qm_writelist FILE NAME...   (every birthday on 3 May 1977, active, not locked)

#include "model/birthday.h"
#include "platform/notificationcenter.h"
#include "platform/settingsstore.h"
#include "store/qmevents.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fputs("usage: qm_writelist FILE NAME...\n", stderr);
        return 2;
    }
    // The user's settings are only read (a list-file store reads "IgnoreAddressBook").
    SettingsStore settings(SettingsStore::standardPath());
    NotificationCenter hub;
    QMEvents list(false, {settings, hub});
    for (qsizetype i = 2; i < args.size(); ++i)
        list.addBirthday(Birthday::birthdayWithName(
                             args.at(i),
                             DateComponents(1977, 5, 3, Calendar::gregorian(gmtTimeZone())), true,
                             false),
                         true);
    return list.saveFilename(args.at(1)) ? 0 : 1;
}
