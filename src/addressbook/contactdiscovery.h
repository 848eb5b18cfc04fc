#pragma once

// Finds the address books the user already keeps on this machine, for a first run and for the
// preferences to offer: the vCard folders of khard's and vdirsyncer's configurations, KDE's
// own contacts folder and Thunderbird's address books in every profile of the ordinary, the
// snap and the Flatpak installation. A pure function of the files below a home folder and of
// the environment it is given: it opens no address book, writes nothing and does not look at
// the process's own environment, so that a test can hand it any home it builds. Only what
// exists is listed, each place once, in the order khard, vdirsyncer, KDE, Thunderbird; a
// configuration file that does not parse is named in the problems and skipped as a whole.

#include "addressbook/locationkind.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct DiscoveredSource
{
    QString location; // as the setting "AddressBookLocations" holds it
    LocationKind kind = LocationKind::VCardFolder;
    QString name;    // the name its program gives it
    QString program; // "khard", "vdirsyncer", "KDE", "Thunderbird", "GNOME"
    QString detail;  // where in that program, when it has several places (a Thunderbird profile)

    // "khard: family", "Thunderbird (work): Personal Address Book"
    QString displayName() const;
    bool operator==(const DiscoveredSource& other) const = default;
};

struct DiscoveryContext
{
    QString home;
    QHash<QString, QString> environment; // for XDG_CONFIG_HOME, XDG_DATA_HOME and $VAR in paths
    // Sources of modules that are not always built in (GNOME's address books): each is asked
    // after the built-in finders and its sources follow theirs.
    QList<std::function<QList<DiscoveredSource>(const DiscoveryContext&)>> moreFinders;

    // The home folder and environment of this process.
    static DiscoveryContext ofThisUser();
    QString configHome() const;
    QString dataHome() const;
};

struct DiscoveryResult
{
    QList<DiscoveredSource> sources;
    QStringList problems; // "'file': reason", one for each file that was skipped

    QStringList locations() const;
};

namespace ContactDiscovery {

DiscoveryResult discover(const DiscoveryContext& context);

// The name Thunderbird gives one of its books, from its profile's prefs.js, as discover()
// names it.
QString thunderbirdBookName(const QString& bookPath);

// The single finders, for tests and for a caller that wants one kind only.
void findKhard(const DiscoveryContext& context, DiscoveryResult* result);
void findVdirsyncer(const DiscoveryContext& context, DiscoveryResult* result);
void findKde(const DiscoveryContext& context, DiscoveryResult* result);
void findThunderbird(const DiscoveryContext& context, DiscoveryResult* result);

} // namespace ContactDiscovery
