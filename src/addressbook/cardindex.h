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
// payload's length and checksum), then one record a file: its dates first (all the print
// decodes), then, when the desktop's address book wrote it, what that book holds of each card
// (its values, its place in the file, whether it can be written). Anything that does not fit (another
// magic or version, another byte order, other placeholder years, a wrong length or checksum,
// a record that runs past its end) makes the whole index unusable: it is ignored, never
// trusted, and written anew.

#include "addressbook/abvalues.h"
#include "addressbook/fileaccess.h"
#include "addressbook/vcarddatesreader.h"
#include "formats/vcard/vcardfile.h"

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

inline constexpr quint32 Version = 2;

// Where the index lives: $XDG_CACHE_HOME/Quillmere/addressbook.index.
QString standardPath();

// The key of a regular file now, from one statx (symbolic links followed); nullopt for
// anything else or nothing. With a folder's descriptor, the name is looked up in that folder
// alone rather than along the whole path.
std::optional<CardIndexKey> keyOf(const QString& path);
std::optional<CardIndexKey> keyOf(int folder, const QByteArray& name);

// The key is the stamp the address book takes of a file: the same numbers.
CardIndexKey keyOf(const FileStamp& stamp);
FileStamp stampOf(const CardIndexKey& key);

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

// What the desktop's address book holds of a card beyond its dates: its values as it reads
// them from the card, and what it needs to write the card again.
struct BookCard
{
    qint64 begin = 0; // the card's bytes in its file
    qint64 end = 0;
    ABValues values;
    QString cardUid; // the UID the card states, empty if none
    int index = 0;   // its position in the file
    bool writable = false;
    VCardVersion version = VCardVersion::V30;
    qint64 photoBegin = -1; // the picture's line, -1 for none
    qint64 photoEnd = -1;
    QStringList readOnlyDates;
};
struct BookFile
{
    quint64 hash = 0; // FileAccess::contentHash of the file's bytes
    std::vector<BookCard> cards;
};

// A file's record; with book, the address book's part too. nullopt when a value is of a kind
// the index does not hold (a date in another calendar, say): then the file is not indexed.
std::optional<QByteArray> encodeRecord(const QString& path, const CardIndexKey& key,
                                       const std::vector<Card>& cards,
                                       const BookFile* book = nullptr);
// The address book's part of a record; nullopt when it has none or it does not decode.
std::optional<BookFile> decodeBook(QByteArrayView record);

// Builds an index file record by record.
class Writer
{
public:
    Writer();
    void add(const QString& path, const CardIndexKey& key, const std::vector<Card>& cards);
    // A record as encodeRecord() made it, or of an earlier index as it was.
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
qint64 settleInterval();
// Tests trust fresh files at once and step past the clock tick themselves.
void setSettleInterval(qint64 nanoseconds);
// The wall clock in nanoseconds, as file times count.
qint64 currentTimeNs();

// Writes the index atomically, its folder made (mode 0700) if need be; false with why.
bool write(const QString& path, const QByteArray& bytes, QString* why);

} // namespace CardIndex
