#pragma once

// Reads one of Thunderbird's address books (an abook*.sqlite file of a profile) as it stands:
// opened read-only through SQLite (never "immutable": while Thunderbird runs the book is in WAL
// mode and its latest changes may still be in the -wal file), every row read inside one read
// transaction so that a change Thunderbird is committing meanwhile is either wholly in it or
// wholly out, with a busy timeout for a writer that holds the book locked. Nothing is ever
// written to the book. Cards come from the properties table, keyed by their uid; mailing lists
// are no people and are left out. A book of a newer layout than this reader knows, or one that
// SQLite finds damaged, is not read and the problem says so.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

struct ThunderbirdCard
{
    QString uid;
    QByteArray vcard;                   // the card's "_vCard", empty when it has none
    QHash<QString, QString> properties; // every other property (the split fields, PhotoName)

    bool operator==(const ThunderbirdCard& other) const = default;
};

struct ThunderbirdReading
{
    std::vector<ThunderbirdCard> cards; // ordered by uid
    int layoutVersion = 0;              // the book's user_version
    // Why the book was not read, empty when it was; set with busy too.
    QString problem;
    // A writer kept the book locked beyond the timeout: nothing was read, read it again soon.
    bool busy = false;

    bool ok() const { return problem.isEmpty(); }
};

namespace ThunderbirdBookReader {

// The newest layout known: 4 keeps vCards, 1 to 3 only split fields.
inline constexpr int NewestLayout = 4;
inline constexpr int BusyTimeoutMilliseconds = 1000;

ThunderbirdReading read(const QString& path);

} // namespace ThunderbirdBookReader
