/*
 * Stores the dates read from card files in one binary index and gives them back while a file's key
 * (device, inode, size and times) is unchanged. Writer collects encoded records and finish() puts
 * the header before them; Reader checks the whole index once, notes where each record lies, and
 * leaves the cards to decode() and decodeBook(). The put and take functions mirror each other
 * field by field, so a change to one side needs the same change on the other and a new Version.
 */
#include "addressbook/cardindex.h"

#include "addressbook/cardindexcoding.h"

#include "platform/atomicfile.h"
#include "formats/vcard/vcarddate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace CardIndex {

using namespace Coding;

namespace {

// Eight characters without a closing zero, so each use has to give the length 8.
constexpr char Magic[8] = {'Q', 'M', 'C', 'A', 'R', 'D', 'I', 'X'};
constexpr quint32 ByteOrder = 0x01020304;
// Magic, version, byte order, payload length and checksum: 32 bytes. The payload after it holds
// the placeholder years, the count of records and the records.
constexpr qsizetype HeaderSize = 8 + 4 + 4 + 8 + 8;
constexpr qint64 DefaultSettleNs = 2'000'000'000;
qint64 settleNs = DefaultSettleNs;

// These bits are written into the index; giving one another meaning without a new Version would
// misread older indexes.
enum CardFlags : quint8
{
    HasBirthday = 1,
    HasActive = 2,
    HasLocked = 4,
    HasMoreNames = 8,
    HasDeath = 16
};
enum DateFlags : quint8
{
    ListedInactive = 1,
    ListedLocked = 2
};

// Eight bytes at a time: the whole index is checked at every start, so this must cost next to
// nothing; it only has to notice damage, not withstand an attacker (nothing in the index is
// trusted beyond what the cards themselves would say).
quint64 checksum(QByteArrayView bytes)
{
    // The size is part of the start value, so payloads that differ only in length begin
    // differently.
    quint64 h = 0x9e3779b97f4a7c15ULL ^ quint64(bytes.size());
    qsizetype i = 0;
    // Whole words first, then the rest byte by byte: 19 bytes make two words and three single
    // bytes. memcpy serves because the data need not be aligned for a quint64.
    for (; i + 8 <= bytes.size(); i += 8) {
        quint64 word;
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * 0x100000001b3ULL;
        // A multiplication carries changes only towards the higher bits; the shift brings them
        // back down, so that they also reach the low bits of later steps.
        h ^= h >> 29;
    }
    for (; i < bytes.size(); ++i)
        h = (h ^ uchar(bytes[i])) * 0x100000001b3ULL;
    return h ^ (h >> 32);
}

void putDay(QByteArray& out, const VCardPersonDates::Day& d)
{
    put<qint64>(out, d.year);
    put<qint64>(out, d.month);
    put<qint64>(out, d.day);
}

CardIndexKey takeKey(Cursor& c)
{
    // The order is that of putKey(): five fields of 8 bytes, 40 in all.
    CardIndexKey k;
    k.device = c.take<quint64>();
    k.inode = c.take<quint64>();
    k.size = c.take<qint64>();
    k.mtimeNs = c.take<qint64>();
    k.ctimeNs = c.take<qint64>();
    return k;
}

void putKey(QByteArray& out, const CardIndexKey& k)
{
    put<quint64>(out, k.device);
    put<quint64>(out, k.inode);
    put<qint64>(out, k.size);
    put<qint64>(out, k.mtimeNs);
    put<qint64>(out, k.ctimeNs);
}

void putCard(QByteArray& out, const Card& card)
{
    const VCardPersonDates& p = card.person;
    put<qint64>(out, card.begin);
    put<qint64>(out, card.end);
    // The flags come before the optional fields because takeCard() needs them to know which of
    // those follow. A card with a birthday and a locked value, and nothing else optional, gets 1 |
    // 4 = 5.
    put<quint8>(out, quint8((p.birthday ? HasBirthday : 0) | (p.active ? HasActive : 0) |
                            (p.locked ? HasLocked : 0) | (p.more ? HasMoreNames : 0) |
                            (p.death ? HasDeath : 0)));
    putText(out, p.uid);
    putText(out, p.firstName);
    putText(out, p.lastName);
    if (p.more) {
        putText(out, p.more->middleName);
        putText(out, p.more->nickname);
        putText(out, p.more->firstNamePhonetic);
        putText(out, p.more->middleNamePhonetic);
        putText(out, p.more->lastNamePhonetic);
    }
    if (p.birthday)
        putDay(out, *p.birthday);
    if (p.death)
        putDay(out, *p.death);
    if (p.active)
        put<qint64>(out, *p.active);
    if (p.locked)
        put<qint64>(out, *p.locked);
    put<quint32>(out, quint32(p.otherDates.size()));
    for (const VCardPersonDates::OtherDate& d : p.otherDates) {
        putText(out, d.identifier);
        putText(out, d.label);
        putDay(out, d.date);
        put<quint8>(out, quint8((d.listedInactive ? ListedInactive : 0) |
                                (d.listedLocked ? ListedLocked : 0)));
    }
}

std::optional<Card> takeCard(Cursor& c)
{
    // The fields are read without a check after each one; ok() is asked at the end, so a card that
    // was cut short is dropped whole and never returned half filled.
    Card card;
    card.begin = c.take<qint64>();
    card.end = c.take<qint64>();
    const quint8 flags = c.take<quint8>();
    VCardPersonDates& p = card.person;
    p.uid = c.text();
    p.firstName = c.text();
    p.lastName = c.text();
    if (flags & HasMoreNames) {
        VCardPersonDates::MoreNames more;
        more.middleName = c.text();
        more.nickname = c.text();
        more.firstNamePhonetic = c.text();
        more.middleNamePhonetic = c.text();
        more.lastNamePhonetic = c.text();
        p.more = std::make_unique<const VCardPersonDates::MoreNames>(std::move(more));
    }
    if (flags & HasBirthday)
        p.birthday = c.day();
    if (flags & HasDeath)
        p.death = c.day();
    if (flags & HasActive)
        p.active = c.take<qint64>();
    if (flags & HasLocked)
        p.locked = c.take<qint64>();
    // An identifier, a label, a date and the flags: at least 33 bytes each.
    const quint32 others = c.count(33);
    p.otherDates.reserve(others);
    for (quint32 i = 0; i < others && c.ok(); ++i) {
        VCardPersonDates::OtherDate d;
        d.identifier = c.text();
        d.label = c.text();
        d.date = c.day();
        const quint8 dateFlags = c.take<quint8>();
        d.listedInactive = dateFlags & ListedInactive;
        d.listedLocked = dateFlags & ListedLocked;
        p.otherDates.append(std::move(d));
    }
    // Besides a failed read, a range that starts below 0 or ends before its start is refused; an
    // empty range passes.
    if (!c.ok() || card.begin < 0 || card.end < card.begin)
        return std::nullopt;
    return card;
}

QByteArray placeholderYearsBytes()
{
    // A count and 8 bytes a year, so two years take 4 + 16 = 20 bytes. Reader compares these bytes
    // with its own, so a change in the years, or just in their order, makes it refuse the whole
    // index.
    QByteArray out;
    const QList<qint64> years = VCardDates::placeholderYears();
    put<quint32>(out, quint32(years.size()));
    for (const qint64 y : years)
        put<qint64>(out, y);
    return out;
}

} // namespace

qint64 currentTimeNs()
{
    // The wall clock, in the same unit and from the same epoch as the file times in a key, so that
    // isSettled() can compare them. 5 s and 7 ns give 5'000'000'007.
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

QString standardPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Quillmere/addressbook.index");
}

std::optional<CardIndexKey> keyOf(const QString& path)
{
    // AT_FDCWD makes a relative path start at the current directory; an absolute path ignores it.
    return keyOf(AT_FDCWD, QFile::encodeName(path));
}

std::optional<CardIndexKey> keyOf(int folder, const QByteArray& name)
{
    struct statx st;
    // Symbolic links are followed, so the key is that of the target. A failed call and anything
    // but a regular file, such as a folder, give no key.
    if (::statx(folder, name.constData(), AT_STATX_SYNC_AS_STAT,
                STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME, &st) != 0 ||
        !S_ISREG(st.stx_mode))
        return std::nullopt;
    CardIndexKey k;
    k.device = makedev(st.stx_dev_major, st.stx_dev_minor); // as stat() gives it
    k.inode = st.stx_ino;
    k.size = qint64(st.stx_size);
    k.mtimeNs = qint64(st.stx_mtime.tv_sec) * 1'000'000'000 + st.stx_mtime.tv_nsec;
    k.ctimeNs = qint64(st.stx_ctime.tv_sec) * 1'000'000'000 + st.stx_ctime.tv_nsec;
    return k;
}

CardIndexKey keyOf(const FileStamp& stamp)
{
    // The values go in by position, so this order must follow the fields of CardIndexKey; the two
    // times have the same type and could be swapped without an error from the compiler.
    return {stamp.device, stamp.inode, stamp.size, stamp.mtimeNs, stamp.ctimeNs};
}

FileStamp stampOf(const CardIndexKey& key)
{
    // Only the five fields that a key has are set; whatever else a stamp holds keeps its default.
    FileStamp s;
    s.size = key.size;
    s.mtimeNs = key.mtimeNs;
    s.ctimeNs = key.ctimeNs;
    s.inode = key.inode;
    s.device = key.device;
    return s;
}

Reader Reader::fromBytes(QByteArray bytes, QString* why)
{
    auto fail = [&](const char* reason) {
        if (why)
            *why = QString::fromLatin1(reason);
        return Reader();
    };
    // The size is checked first, so that the magic and the four header fields can be read at all.
    if (bytes.size() < HeaderSize || std::memcmp(bytes.constData(), Magic, 8) != 0)
        return fail("is not an index of this program");
    Cursor header(QByteArrayView(bytes).sliced(8));
    const quint32 version = header.take<quint32>();
    const quint32 order = header.take<quint32>();
    const quint64 length = header.take<quint64>();
    const quint64 sum = header.take<quint64>();
    if (version != Version)
        return fail("was written by another version");
    if (order != ByteOrder)
        return fail("was written on a machine of another byte order");
    // Compared before the checksum is computed, so a file that was cut short is reported as such
    // and not as damaged.
    if (length != quint64(bytes.size() - HeaderSize))
        return fail("is cut short or too long");
    const QByteArrayView payload = QByteArrayView(bytes).sliced(HeaderSize);
    if (checksum(payload) != sum)
        return fail("is damaged");
    const QByteArray years = placeholderYearsBytes();
    if (!payload.startsWith(years))
        return fail("was made with other years standing for no year");

    Reader reader;
    // Positions of the cursor below count from here. With two placeholder years this is 32 + 20 =
    // 52, and the first record, after the 4 bytes of the count, begins at byte 56.
    const qsizetype recordsAt = HeaderSize + years.size();
    Cursor c(payload.sliced(years.size()));
    // A record's length, path and key take at least 48 bytes.
    const quint32 records = c.count(48);
    reader.m_records.reserve(records);
    for (quint32 i = 0; i < records; ++i) {
        const qsizetype begin = c.position();
        const quint32 length = c.take<quint32>();
        // The length counts its own 4 bytes, which are already read: a record of 100 bytes needs
        // 96 more. The test for less than 4 also keeps the subtraction from going below zero.
        if (!c.ok() || length < 4 || qsizetype(length) - 4 > c.remaining())
            return fail("has a record that runs past the end");
        QString path = c.text();
        const CardIndexKey key = takeKey(c);
        if (!c.ok() || c.position() > begin + qsizetype(length))
            return fail("has a record that runs past its length");
        // Only the path and the key are read here; the cards stay encoded until decode(). If a
        // path occurs twice, the later record replaces the earlier one.
        reader.m_records.insert(std::move(path), Entry{key, recordsAt + begin, qsizetype(length)});
        c.skipTo(begin + qsizetype(length));
    }
    // The entries hold offsets, not views, so they stay right when the reader and its bytes are
    // moved.
    reader.m_bytes = std::move(bytes);
    return reader;
}

Reader Reader::fromFile(const QString& path, QString* why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // An empty reason means that there is no index yet, which a caller can tell from one that
        // cannot be opened.
        if (why)
            *why = file.exists() ? file.errorString() : QString();
        return Reader();
    }
    return fromBytes(file.readAll(), why);
}

std::optional<QByteArrayView> Reader::record(const QString& path, const CardIndexKey& key) const
{
    const auto it = m_records.constFind(path);
    // A known path with another key counts as not found, since the file has changed since its
    // record was made. The view that is returned points into m_bytes and must not outlive it.
    if (it == m_records.constEnd() || !(it->key == key))
        return std::nullopt;
    return QByteArrayView(m_bytes).sliced(it->begin, it->length);
}

QList<QByteArrayView> Reader::records() const
{
    QList<QByteArrayView> out;
    out.reserve(m_records.size());
    // The order is that of m_records, which need not be the order in the file.
    for (const Entry& e : m_records)
        out.append(QByteArrayView(m_bytes).sliced(e.begin, e.length));
    return out;
}

namespace {

// What comes before a record's cards: its length (which must be the record's), the path and
// the key (which Reader has looked at already), and where the address book's part starts
// (0 for none). The cursor is left at the count of cards.
std::optional<qsizetype> takeHead(Cursor& c, QByteArrayView record)
{
    const quint32 length = c.take<quint32>();
    if (!c.ok() || qsizetype(length) != record.size())
        return std::nullopt;
    c.text(); // the path
    takeKey(c);
    const quint32 bookAt = c.take<quint32>();
    // The cursor stands before the count of cards, so the book's part can begin 4 bytes further on
    // at the earliest, and no later than the record's end.
    if (!c.ok() || (bookAt != 0 && (qsizetype(bookAt) < c.position() + 4 ||
                                    qsizetype(bookAt) > record.size())))
        return std::nullopt;
    return qsizetype(bookAt);
}

} // namespace

std::optional<std::vector<Card>> decode(QByteArrayView record)
{
    Cursor c(record);
    const std::optional<qsizetype> bookAt = takeHead(c, record);
    if (!bookAt)
        return std::nullopt;
    // Two ranges, the flags, a UID and two names: at least 29 bytes a card.
    const quint32 cards = c.count(29);
    std::vector<Card> out;
    out.reserve(cards);
    for (quint32 i = 0; i < cards && c.ok(); ++i) {
        std::optional<Card> card = takeCard(c);
        if (!card)
            return std::nullopt;
        out.push_back(std::move(*card));
    }
    // The address book's part, if any, follows the dates.
    if (!c.ok() || c.position() != (*bookAt == 0 ? record.size() : *bookAt))
        return std::nullopt;
    return out;
}

std::optional<QByteArray> encodeRecord(const QString& path, const CardIndexKey& key,
                                       const std::vector<Card>& cards, const BookFile* book)
{
    QByteArray out;
    put<quint32>(out, 0); // the length, set below
    putText(out, path);
    putKey(out, key);
    // Kept as an offset because the buffer may move while it grows. The 0 written here stays when
    // there is no book.
    const qsizetype bookAtAt = out.size();
    put<quint32>(out, 0);
    put<quint32>(out, quint32(cards.size()));
    for (const Card& card : cards)
        putCard(out, card);
    if (book) {
        // The count of cards is written once and serves both parts, so both must have the same
        // number; decodeBook() hands that count to takeBook().
        if (book->cards.size() != cards.size())
            return std::nullopt;
        const quint32 bookAt = quint32(out.size());
        std::memcpy(out.data() + bookAtAt, &bookAt, 4);
        if (!putBook(out, *book))
            return std::nullopt;
    }
    // Set last, since it covers the book's part too.
    const quint32 length = quint32(out.size());
    std::memcpy(out.data(), &length, 4);
    return out;
}

std::optional<BookFile> decodeBook(QByteArrayView record)
{
    Cursor c(record);
    const std::optional<qsizetype> bookAt = takeHead(c, record);
    const quint32 cards = c.take<quint32>();
    if (!bookAt || *bookAt == 0 || !c.ok())
        return std::nullopt;
    // Jumps over the encoded dates, which are neither read nor checked here.
    c.skipTo(*bookAt);
    std::optional<BookFile> book = takeBook(c, cards);
    if (!book || !c.ok() || c.remaining() != 0)
        return std::nullopt;
    return book;
}

Writer::Writer() : m_payload(placeholderYearsBytes())
{
    put<quint32>(m_payload, 0); // the count, set by finish()
}

void Writer::add(const QString& path, const CardIndexKey& key, const std::vector<Card>& cards)
{
    // Without the book's part nothing can fail to encode.
    if (const std::optional<QByteArray> record = encodeRecord(path, key, cards))
        addRecord(*record);
}

void Writer::addRecord(QByteArrayView record)
{
    // The bytes are taken as they are, so a record from Reader can be carried over without
    // decoding it. It must be complete, with its own length at the front.
    m_payload.append(record);
    ++m_count;
}

QByteArray Writer::finish() const
{
    // Works on a copy, so records can still be added afterwards and finish() called again.
    QByteArray payload = m_payload;
    // The count lies right behind the years, where the constructor left room for it.
    const qsizetype countAt = placeholderYearsBytes().size();
    const quint32 count = quint32(m_count);
    std::memcpy(payload.data() + countAt, &count, 4);
    return withHeader(payload);
}

QByteArray withHeader(QByteArrayView payload)
{
    QByteArray out(Magic, 8);
    out.reserve(HeaderSize + payload.size());
    put<quint32>(out, Version);
    put<quint32>(out, ByteOrder);
    put<quint64>(out, quint64(payload.size()));
    put<quint64>(out, checksum(payload));
    out.append(payload);
    return out;
}

bool isSettled(const CardIndexKey& key, qint64 now)
{
    // A file written twice within one tick of its clock could keep the same key, so recent times
    // are not relied on. With the default of 2 s and now at 10 s, times of 7 s are settled, while
    // 8 s or a time in the future is not.
    return key.ctimeNs < now - settleNs && key.mtimeNs < now - settleNs;
}

qint64 settleInterval()
{
    return settleNs;
}

void setSettleInterval(qint64 nanoseconds)
{
    settleNs = nanoseconds;
}

bool write(const QString& path, const QByteArray& bytes, QString* why)
{
    const QString folder = QFileInfo(path).absolutePath();
    // Permissions are set only on a folder made here; one that exists keeps its own. Unlike in the
    // readers, why must not be null, as a failure writes to it directly.
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder)) {
            *why = QStringLiteral("the folder '%1' could not be made").arg(folder);
            return false;
        }
        // What the user's cards say is theirs alone.
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    return AtomicFile::writeFile(path, bytes, why);
}

} // namespace CardIndex
