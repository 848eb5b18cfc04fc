// The book's side of the card index: a file's record made while it is read, a file taken from
// its record, and the index written from what the book holds.

#include "addressbook/vcardaddressbook.h"
#include "platform/logging.h"

#include <QTimer>

namespace {

// A file changed a moment ago is tried again once it settled; one dated in the future (a
// clock set wrong) would never settle, and waits for the next change instead.
bool settlesSoon(const CardIndexKey& key, qint64 now)
{
    return key.mtimeNs <= now && key.ctimeNs <= now;
}

} // namespace

QByteArray VCardAddressBook::indexRecordOf(const FileRecord& file, const VCardFile& parsed,
                                           const std::vector<CardIndex::Card>& dates,
                                           const QString& problem)
{
    // What is wrong with a file is said each time it is read: such a file is never indexed.
    if (!problem.isEmpty() || !parsed.problems().isEmpty())
        return {};
    CardIndex::BookFile book;
    book.hash = file.hash;
    book.cards.reserve(size_t(file.cards.size()));
    for (const CardRecord& c : file.cards) {
        if (!c.writable)
            return {};
        CardIndex::BookCard card;
        card.begin = c.begin;
        card.end = c.end;
        card.values = c.values;
        card.cardUid = c.cardUid;
        card.index = c.index;
        card.writable = c.writable;
        card.version = c.version;
        card.photoBegin = c.photoBegin;
        card.photoEnd = c.photoEnd;
        card.readOnlyDates = QStringList(c.readOnlyDates.cbegin(), c.readOnlyDates.cend());
        book.cards.push_back(std::move(card));
    }
    return CardIndex::encodeRecord(file.path, CardIndex::keyOf(file.stamp), dates, &book)
        .value_or(QByteArray());
}

std::optional<VCardAddressBook::FileRecord>
VCardAddressBook::fileFromIndex(const QString& path, const CardIndexKey& key, QByteArrayView record)
{
    std::optional<CardIndex::BookFile> book = CardIndex::decodeBook(record);
    if (!book)
        return std::nullopt;
    FileRecord file;
    file.path = path;
    file.stamp = CardIndex::stampOf(key);
    file.hash = size_t(book->hash);
    file.cards.reserve(qsizetype(book->cards.size()));
    for (CardIndex::BookCard& card : book->cards) {
        // Only writable cards are indexed; a record that says otherwise is not ours.
        if (!card.writable || card.end > key.size || card.photoEnd > card.end)
            return std::nullopt;
        CardRecord c;
        c.values = std::move(card.values);
        c.cardUid = std::move(card.cardUid);
        c.index = card.index;
        c.begin = qsizetype(card.begin);
        c.end = qsizetype(card.end);
        c.writable = true;
        c.version = card.version;
        c.photoBegin = qsizetype(card.photoBegin);
        c.photoEnd = qsizetype(card.photoEnd);
        if (!card.readOnlyDates.isEmpty())
            c.readOnlyDates = QSet<QString>(card.readOnlyDates.cbegin(), card.readOnlyDates.cend());
        file.cards.append(std::move(c));
    }
    if (file.cards.isEmpty())
        return std::nullopt;
    return file;
}

void VCardAddressBook::scheduleIndexWrite()
{
    // A settle interval later: the files just read or written are then old enough to be
    // trusted, and a start has long painted its window.
    if (m_indexTimer && m_indexDirty)
        m_indexTimer->start(int(CardIndex::settleInterval() / 1'000'000));
}

void VCardAddressBook::writeIndex()
{
    if (m_indexPath.isEmpty())
        return;
    m_indexTimer->stop();
    const CardIndex::Reader before = CardIndex::Reader::fromFile(m_indexPath);
    const qint64 now = CardIndex::currentTimeNs();
    CardIndex::Writer writer;
    std::vector<FileRecord*> written;
    bool unsettled = false;
    for (auto& [fileKey, file] : m_files) {
        if (!file.indexable)
            continue;
        const CardIndexKey key = CardIndex::keyOf(file.stamp);
        if (file.indexRecord.isEmpty()) {
            const std::optional<QByteArrayView> record = before.record(file.path, key);
            if (record && CardIndex::decodeBook(*record)) {
                writer.addRecord(*record);
                continue;
            }
            // Written by a save (or by the print, without the book's part): read again as a
            // start would; what the file now holds is what its key will say.
            const ReadOutcome again = readFile(file.path, true, nullptr, true);
            if (!again.file || !again.file->indexable) {
                file.indexable = again.file ? false : file.indexable;
                continue;
            }
            if (const CardIndexKey fresh = CardIndex::keyOf(again.file->stamp);
                !CardIndex::isSettled(fresh, now))
                unsettled = unsettled || settlesSoon(fresh, now);
            else
                writer.addRecord(again.file->indexRecord);
            continue;
        }
        if (!CardIndex::isSettled(key, now)) {
            unsettled = unsettled || settlesSoon(key, now);
            continue;
        }
        writer.addRecord(file.indexRecord);
        written.push_back(&file);
    }
    QString why;
    if (CardIndex::write(m_indexPath, writer.finish(), &why)) {
        for (FileRecord* file : written)
            file->indexRecord = QByteArray();
        m_indexDirty = unsettled;
    } else {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("VCardAddressBook: the card index '%1' could not be written: %2")
                   .arg(m_indexPath, why);
        m_indexDirty = false; // tried again after the next change, not in a loop
    }
    scheduleIndexWrite();
}
