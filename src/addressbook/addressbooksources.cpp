/*
 * Keeps the registered kinds of address book and sorts a list of locations by the book that is to
 * read them. schemeOf() names a location's kind, find() looks that kind up, and groups() joins
 * both into groups that point at their registered source. Those pointers lead into m_sources, so
 * they hold only until the next add().
 */
#include "addressbook/addressbooksources.h"

#include "addressbook/combinedaddressbook.h"

#include <QRegularExpression>
#include <algorithm>

void AddressBookSources::add(Source source)
{
    for (Source& known : m_sources)
        if (known.scheme == source.scheme) {
            // Replaced in its old place, so the order that finders() follows stays the same.
            known = std::move(source);
            return;
        }
    m_sources.push_back(std::move(source));
}

const AddressBookSources::Source* AddressBookSources::find(const QString& scheme) const
{
    for (const Source& source : m_sources)
        if (source.scheme == scheme)
            return &source;
    return nullptr;
}

QString AddressBookSources::schemeOf(const QString& location)
{
    // A URI's scheme (RFC 3986) of at least two characters: a path never starts so unless it
    // is a relative one with a colon in its first name, which the setting has no use for.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch match = scheme.match(location);
    // Lower case, so "EDS:x" gives "eds"; find() compares exactly, so kinds must be registered in
    // lower case.
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

QString AddressBookSources::Group::key() const
{
    return source && source->bookPerLocation ? locations.value(0) : scheme;
}

std::vector<AddressBookSources::Group>
AddressBookSources::groups(const QStringList& locations) const
{
    std::vector<Group> groups;
    for (const QString& location : locations) {
        const QString scheme = schemeOf(location);
        const Source* source = find(scheme);
        const bool alone = source && source->bookPerLocation;
        // With one book for all paths, "/a", "eds:", "/b" become two groups: "/a" with "/b", then
        // "eds:".
        auto group = alone ? groups.end()
                           : std::find_if(groups.begin(), groups.end(),
                                          [&](const Group& g) { return g.scheme == scheme; });
        if (group == groups.end())
            group = groups.insert(groups.end(), Group{scheme, {}, source});
        group->locations.append(location);
    }
    return groups;
}

QString AddressBookSources::unavailableProblem(const QString& location)
{
    // Both texts go in with one arg() call, so a "%2" inside the location is left as it is.
    return QStringLiteral("'%1': %2").arg(
        location, tr("no address book of this kind is available in this installation"));
}

std::unique_ptr<AddressBook> AddressBookSources::open(const QStringList& locations) const
{
    return std::make_unique<CombinedAddressBook>(*this, locations);
}

QList<std::function<QList<DiscoveredSource>(const DiscoveryContext&)>> AddressBookSources::finders() const
{
    QList<std::function<QList<DiscoveredSource>(const DiscoveryContext&)>> all;
    for (const Source& source : m_sources)
        if (source.discover)
            all.append(source.discover);
    return all;
}
