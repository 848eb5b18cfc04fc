#pragma once

// A compact binary cache of what the windows and the print show of each card file (names,
// dates, labels, flags, and each card's byte range), so that a file nobody changed is not
// read again: its entry is keyed by the file's device, inode, size, modification and change
// time, and a file whose key differs is read and parsed as always. The change time cannot be
// set from user space, so a rewrite or a rename is always seen; an entry whose change time is
// too close to the moment the index is written (a write in the same clock tick could still
// follow) is left out and read again next time.
//
// The file: a header (magic, version, the byte order, the years read as "no year", the
// payload's length and checksum), then one record a file. Anything that does not fit (another
// magic or version, another byte order, other placeholder years, a wrong length or checksum,
// a record that runs past its end) makes the whole index unusable: it is ignored, never
// trusted, and written anew.

#include "addressbook/vcarddatesreader.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

struct CardIndexKey
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;

    bool operator==(const CardIndexKey& other) const = default;
};

namespace CardIndex {

inline constexpr quint32 Version = 1;

// Where the index lives: $XDG_CACHE_HOME/Quillmere/addressbook.index.
QString standardPath();

// The key of a regular file now, from one statx (symbolic links followed); nullopt for
// anything else or nothing. With a folder's descriptor, the name is looked up in that folder
// alone rather than along the whole path.
std::optional<CardIndexKey> keyOf(const QString& path);
std::optional<CardIndexKey> keyOf(int folder, const QByteArray& name);

struct Card
{
    qint64 begin = 0; // the card's bytes in its file
    qint64 end = 0;
    VCardPersonDates person;
};

// The index as read: each file's record, found by path and decoded only when asked for.
class Reader
{
public:
    // An empty reader (no entries) when the bytes are not a usable index; why says so.
    static Reader fromBytes(QByteArray bytes, QString* why = nullptr);
    static Reader fromFile(const QString& path, QString* why = nullptr);

    bool isEmpty() const { return m_records.isEmpty(); }
    qsizetype size() const { return m_records.size(); }
    // The record of the path when its key is the one given: its encoded bytes, to decode or
    // to copy into a new index as they are.
    std::optional<QByteArrayView> record(const QString& path, const CardIndexKey& key) const;
    QStringList paths() const { return m_records.keys(); }
    // Every record, in no particular order.
    QList<QByteArrayView> records() const;

private:
    QByteArray m_bytes;
    struct Entry
    {
        CardIndexKey key;
        qsizetype begin = 0; // the whole record in m_bytes
        qsizetype length = 0;
    };
    QHash<QString, Entry> m_records;
};

// The cards of a record; nullopt when it does not decode (then the file is read instead).
std::optional<std::vector<Card>> decode(QByteArrayView record);

// Builds an index file record by record.
class Writer
{
public:
    Writer();
    void add(const QString& path, const CardIndexKey& key, const std::vector<Card>& cards);
    // A record of an earlier index, as it was.
    void addRecord(QByteArrayView record);
    qsizetype count() const { return m_count; }
    // The whole file.
    QByteArray finish() const;

private:
    QByteArray m_payload;
    qsizetype m_count = 0;
};

// A payload behind the header that fits it (what Writer::finish() puts in front).
QByteArray withHeader(QByteArrayView payload);

// Whether a key is old enough to be trusted: a file changed in the last two seconds (the
// settle interval) could still change within the same clock tick, unseen.
bool isSettled(const CardIndexKey& key, qint64 nowNs);
// Tests trust fresh files at once and step past the clock tick themselves.
void setSettleInterval(qint64 nanoseconds);
// The wall clock in nanoseconds, as file times count.
qint64 currentTimeNs();

// Writes the index atomically, its folder made (mode 0700) if need be; false with why.
bool write(const QString& path, const QByteArray& bytes, QString* why);

} // namespace CardIndex
