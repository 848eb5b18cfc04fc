#include "settings/defaults.h"

#include "platform/clock.h"
#include "platform/logging.h"
#include "platform/settingsstore.h"
#include "settings/archiving.h"
#include "settings/settingskeys.h"

#include <QStandardPaths>

void Defaults::registerDefaults(SettingsStore& store)
{
    // The desktop's own user-interface font; its family is resolved where a display exists.
    const FontDescription systemFont{QString(), QString(), 12.0, 400, false};
    FontDescription boldSystemFont = systemFont;
    boldSystemFont.weight = 700;

    const QByteArray archivedSystemFont = Archiving::archivedData(systemFont);
    if (archivedSystemFont.isEmpty())
        qCWarning(lcSettings) << "ArchivedSystemFont == nil";
    const QByteArray archivedBoldSystemFont = Archiving::archivedData(boldSystemFont);
    if (archivedBoldSystemFont.isEmpty())
        qCWarning(lcSettings) << "ArchivedBoldSystemFont == nil";

    // White at 70 %, the alpha rounded as a colour dialog rounds 0.7.
    const RgbaColor background{0xffff, 0xffff, 0xffff, quint16(qRound(0.7f * float(0xffff)))};
    const RgbaColor black{0, 0, 0, 0xffff};

    store.registerDefaults({
        {Keys::LastLaunch, Clock::now()},
        {Keys::SortKey, 0},
        {Keys::SortOrder, -1},
        {Keys::AnnounceCorner, 3},
        {Keys::AnnounceScreen, -1},
        {Keys::AnnounceDays, 10},
        {Keys::AnnounceColumns, QStringList{QStringLiteral("%n"), QStringLiteral("%N")}},
        {Keys::AnnounceCloseQuits, 0},
        {Keys::AnnounceInitialShow, 1},
        {Keys::AnnounceShowMissed, 1},
        {Keys::AnnounceLayering, 0},
        {Keys::AnnounceBounceDockIcon, 1},
        {Keys::AnnounceDontShowIfEmpty, 0},
        {Keys::AnnounceAddToRowHeight, 0},
        {Keys::AnnouncePlaySound, 0},
        {Keys::DockShowTodays, 1},
        {Keys::StyleStandardFont, archivedSystemFont},
        {Keys::StyleTodayFont, archivedBoldSystemFont},
        {Keys::StyleLockedFont, archivedSystemFont},
        {Keys::StyleMissedFont, archivedSystemFont},
        {Keys::StyleTodayColor, Archiving::archivedData(black)},
        {Keys::StyleLockedColor, Archiving::archivedData(RgbaColor{0, 0, 0xffff, 0xffff})},
        {Keys::StyleMissedColor, Archiving::archivedData(RgbaColor{0xffff, 0, 0, 0xffff})},
        {Keys::StyleStandardColor, Archiving::archivedData(black)},
        {Keys::StyleBackgroundColor, Archiving::archivedData(background)},
        {Keys::Februarian, 0},
        {Keys::UseNickname, 0},
        {Keys::IgnoreAddressBook, 0},
        // The folders of vCard files that make the address book; KDE keeps its contacts here.
        {Keys::AddressBookLocations,
         QStringList{QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/contacts")}},
        {Keys::AddressBookEditor, QString()},
        // Years that address-book dates write for "no year" without saying so: Apple's, and
        // the one khard tells its users to write in vCard 3.0.
        {Keys::NoYearPlaceholderYears, QStringList{QStringLiteral("1604"), QStringLiteral("1900")}},
        // People who have died are listed, marked, but neither announced nor in the calendar.
        {Keys::AnnounceDeceased, 0},
        // The titles of the calendar feed's events, templates as the announcement's columns.
        {Keys::CalendarSummary, QStringLiteral("%n")},
        {Keys::CalendarSummaryWithAge, QStringLiteral("%n %W")},
        // Where the running application keeps the calendar feed; none by default.
        {Keys::CalendarFeedPath, QString()},
    });
    // What the preferences let the user choose; a hand-edited file may say anything.
    store.registerRanges({
        {Keys::AnnounceDays, {0, 365}},
        {Keys::AnnounceAddToRowHeight, {0, 20}},
    });
}

std::optional<QList<qint64>> Defaults::placeholderYears(const SettingsStore& store)
{
    if (!store.objectForKey(Keys::NoYearPlaceholderYears).isValid())
        return std::nullopt;
    QList<qint64> years;
    for (const QString& y : store.stringArrayForKey(Keys::NoYearPlaceholderYears)) {
        bool ok = false;
        const qint64 year = y.trimmed().toLongLong(&ok);
        if (ok)
            years.append(year);
    }
    return years;
}
