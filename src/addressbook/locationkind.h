#pragma once

// What kind of address book a location of the setting "AddressBookLocations" names, told by
// its form: "thunderbird:" followed by the path of one of Thunderbird's abook*.sqlite files,
// "eds:" followed by a GNOME address book's identifier, anything else a path of a vCard
// folder or file ("~" for the home folder).

#include <QString>
#include <QStringList>

enum class LocationKind
{
    VCardFolder,
    VCardFile,
    Thunderbird,
    Gnome,
};

namespace Locations {

inline const QString ThunderbirdScheme = QStringLiteral("thunderbird:");
inline const QString GnomeScheme = QStringLiteral("eds:");

// A path that does not exist counts as a file when it ends in .vcf or .vcard, else as a folder.
LocationKind kindOf(const QString& location);
// "vCard folder", "vCard file", "Thunderbird", "GNOME", in the user's language.
QString kindLabel(LocationKind kind);
// The file or folder a location names ("~" expanded), without its scheme; empty for a GNOME
// book, which has none.
QString pathOf(const QString& location);
QString thunderbirdLocation(const QString& bookPath);
// The problems ("'path': reason", as AddressBook::readProblems() words them) that are about
// the location or something inside it.
QStringList problemsOf(const QString& location, const QStringList& problems);

} // namespace Locations
