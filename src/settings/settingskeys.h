/*
 * Gives each setting one QString constant, shared by the code that registers defaults and the code
 * that reads or writes values. The constants are inline, so all source files that include them use
 * the same objects. The string is what the store sees: changing it leaves values saved under the
 * old spelling unread, while renaming only the constant leaves stored settings alone.
 */
#pragma once

// The names of all settings keys, spelled as they are stored.

#include <QString>

namespace Keys {
// Its default is the time at which the defaults are registered, so before anything is stored it
// reads as the current start.
inline const QString LastLaunch = QStringLiteral("LastLaunch");
inline const QString SortKey = QStringLiteral("SortKey");
inline const QString SortOrder = QStringLiteral("SortOrder");
inline const QString AnnounceCorner = QStringLiteral("AnnounceCorner");
inline const QString AnnounceScreen = QStringLiteral("AnnounceScreen");
// Registered with the range 0 to 365; AnnounceAddToRowHeight below has 0 to 20.
inline const QString AnnounceDays = QStringLiteral("AnnounceDays");
inline const QString AnnounceColumns = QStringLiteral("AnnounceColumns");
inline const QString AnnounceCloseQuits = QStringLiteral("AnnounceCloseQuits");
inline const QString AnnounceInitialShow = QStringLiteral("AnnounceInitialShow");
inline const QString AnnounceShowMissed = QStringLiteral("AnnounceShowMissed");
inline const QString AnnounceLayering = QStringLiteral("AnnounceLayering");
inline const QString AnnounceBounceDockIcon = QStringLiteral("AnnounceBounceDockIcon");
inline const QString AnnounceDontShowIfEmpty = QStringLiteral("AnnounceDontShowIfEmpty");
inline const QString AnnounceAddToRowHeight = QStringLiteral("AnnounceAddToRowHeight");
inline const QString AnnouncePlaySound = QStringLiteral("AnnouncePlaySound");
inline const QString DockShowTodays = QStringLiteral("DockShowTodays");
// From here to StyleBackgroundColor the stored name has an "HD" prefix that the constant's name
// lacks. The prefix makes Archiving::unarchivedObjectForKey look for a legacy value under the rest
// of the name, and these values are archived blobs, to be read with fontForKey or colorForKey.
inline const QString StyleStandardFont = QStringLiteral("HDStyleStandardFont");
inline const QString StyleTodayFont = QStringLiteral("HDStyleTodayFont");
inline const QString StyleLockedFont = QStringLiteral("HDStyleLockedFont");
inline const QString StyleMissedFont = QStringLiteral("HDStyleMissedFont");
inline const QString StyleTodayColor = QStringLiteral("HDStyleTodayColor");
inline const QString StyleLockedColor = QStringLiteral("HDStyleLockedColor");
inline const QString StyleMissedColor = QStringLiteral("HDStyleMissedColor");
inline const QString StyleStandardColor = QStringLiteral("HDStyleStandardColor");
inline const QString StyleBackgroundColor = QStringLiteral("HDStyleBackgroundColor");
inline const QString Februarian = QStringLiteral("Februarian");
inline const QString UseNickname = QStringLiteral("UseNickname");
inline const QString IgnoreAddressBook = QStringLiteral("IgnoreAddressBook");
// Defaults::registerDefaults gives this key no default, so a reader must cope with its having no
// value.
inline const QString BirthdayListAlias = QStringLiteral("BirthdayListAlias");
inline const QString AddressBookLocations = QStringLiteral("AddressBookLocations");
inline const QString AddressBookEditor = QStringLiteral("AddressBookEditor");
inline const QString NoYearPlaceholderYears = QStringLiteral("NoYearPlaceholderYears");
inline const QString AnnounceDeceased = QStringLiteral("AnnounceDeceased");
inline const QString CalendarSummary = QStringLiteral("CalendarSummary");
inline const QString CalendarSummaryWithAge = QStringLiteral("CalendarSummaryWithAge");
inline const QString CalendarFeedPath = QStringLiteral("CalendarFeedPath");
} // namespace Keys
