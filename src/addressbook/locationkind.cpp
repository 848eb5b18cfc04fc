/*
 * Sorts the locations of address books into kinds by their form, and by the file system where the
 * form leaves it open. The other functions build on kindOf(), so they agree on what a location is.
 */
#include "addressbook/locationkind.h"

#include "addressbook/vcardsources.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Locations {

LocationKind kindOf(const QString& location)
{
    if (location.startsWith(ThunderbirdScheme))
        return LocationKind::Thunderbird;
    if (location.startsWith(GnomeScheme))
        return LocationKind::Gnome;
    // What exists decides over the name: an existing folder called "cards.vcf" is a folder. The
    // name is asked only when nothing is there.
    const QFileInfo info(VCardSources::expandHome(location));
    if (info.exists())
        return info.isDir() ? LocationKind::VCardFolder : LocationKind::VCardFile;
    return VCardSources::isCardFileName(info.fileName()) ? LocationKind::VCardFile
                                                         : LocationKind::VCardFolder;
}

QString kindLabel(LocationKind kind)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("Locations", text); };
    switch (kind) {
    case LocationKind::VCardFolder:
        return tr("vCard folder");
    case LocationKind::VCardFile:
        return tr("vCard file");
    case LocationKind::Thunderbird:
        return tr("Thunderbird");
    case LocationKind::Gnome:
        return tr("GNOME");
    }
    return {};
}

QString pathOf(const QString& location)
{
    switch (kindOf(location)) {
    case LocationKind::Thunderbird:
        return VCardSources::expandHome(location.mid(ThunderbirdScheme.size()));
    case LocationKind::Gnome:
        return {};
    default:
        return VCardSources::expandHome(location);
    }
}

QString thunderbirdLocation(const QString& bookPath)
{
    return ThunderbirdScheme + bookPath;
}

QStringList problemsOf(const QString& location, const QStringList& problems)
{
    // Problems of a Thunderbird book are matched by the location with its scheme, not by the bare
    // path.
    const QString path = kindOf(location) == LocationKind::Thunderbird ? location : pathOf(location);
    QStringList mine;
    for (const QString& p : problems) {
        for (const QString& named : {location, path}) {
            const QString start = u'\'' + named;
            // What follows the name must end it or go deeper: for "/a/cards", "'/a/cards': ..."
            // and "'/a/cards/x.vcf': ..." match, but "'/a/cards2': ..." does not. A GNOME book has
            // an empty path, which is skipped.
            if (!named.isEmpty() && p.startsWith(start) &&
                (p.mid(start.size()).startsWith(QLatin1String("': ")) ||
                 p.mid(start.size()).startsWith(u'/'))) {
                mine.append(p);
                // Location and path are often the same text; stopping at the first match keeps a
                // problem from being listed twice.
                break;
            }
        }
    }
    return mine;
}

} // namespace Locations
