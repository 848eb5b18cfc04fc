#include "addressbook/vcardaddressbook.h"

#include "addressbook/folderwatcher.h"
#include "addressbook/sourceflagstore.h"
#include "addressbook/vcarddatesreader.h"
#include "addressbook/vcardpersons.h"
#include "formats/vcard/vcardcontact.h"
#include "platform/atomicfile.h"
#include "platform/logging.h"

#include <QFileInfo>
#include <QTimer>
#include <QUuid>
#include <algorithm>

namespace {

// Derived identifiers are name-based UUIDs, so they look like the UIDs other programs write.
const QUuid DerivedUidNamespace(QStringLiteral("{6f1c2a8e-52d4-4c1e-9a57-3e0b8f4d2c61}"));

QString derivedUid(const QString& path, int index)
{
    return QUuid::createUuidV5(DerivedUidNamespace, path + u'#' + QString::number(index))
        .toString(QUuid::WithoutBraces);
}

} // namespace

QString VCardAddressBook::derivedUniqueId(const QString& path, int index)
{
    return derivedUid(path, index);
}

VCardAddressBook::VCardAddressBook(const QStringList& locations, QObject* parent)
    : VCardAddressBook(locations, QString(), parent)
{
}

VCardAddressBook::VCardAddressBook(const QStringList& locations, const QString& indexPath,
                                   QObject* parent)
    : AddressBook(parent), m_locations(locations), m_indexPath(indexPath),
      m_watcher(new FolderWatcher(this))
{
    if (!m_indexPath.isEmpty()) {
        m_indexTimer = new QTimer(this);
        m_indexTimer->setSingleShot(true);
        connect(m_indexTimer, &QTimer::timeout, this, &VCardAddressBook::writeIndex);
    }
    connect(m_watcher, &FolderWatcher::changed, this,
            [this](const QSet<QString>& paths, bool everything, const QSet<QString>& replaced) {
                reload(paths, everything, replaced);
            });
    rescanAll();
    // What saves interrupted before this start left beside the card files.
    AtomicFile::removeLeftoverFiles(m_layout.leftovers);
    rebuildPeople();
    m_reportedProblems = readProblems() + writeProblems();
    scheduleIndexWrite();
}

VCardAddressBook::~VCardAddressBook()
{
    // What was read since the last write is not lost to a quick quit.
    if (m_indexTimer && m_indexTimer->isActive())
        writeIndex();
}

AddressBookSources::Source VCardAddressBook::source(std::shared_ptr<SourceFlagStore> flags,
                                                   const QString& indexPath)
{
    AddressBookSources::Source source;
    source.open = [flags, indexPath](const QStringList& locations) -> std::unique_ptr<AddressBook> {
        auto book = std::make_unique<VCardAddressBook>(locations, indexPath);
        book->setFlagStore(flags.get());
        return book;
    };
    source.readDates = [flags](const QStringList& locations, const QString& indexPath) {
        VCardDatesReader::Result result = VCardDatesReader::read(locations, indexPath);
        if (flags)
            VCardDatesReader::applyKeptFlags(result, *flags);
        return result;
    };
    return source;
}

void VCardAddressBook::setLocations(const QStringList& locations)
{
    if (locations == m_locations)
        return;
    if (hasUnsavedChanges())
        save();
    m_locations = locations;
    reload({}, true);
}

void VCardAddressBook::setFlagStore(SourceFlagStore* store)
{
    m_flagStore = store;
    overlayKeptFlags();
}

void VCardAddressBook::overlayKeptFlags()
{
    if (!m_flagStore)
        return;
    for (const QString& source : m_flagStore->sources()) {
        if (!m_keyOfPath.contains(source))
            continue;
        for (const QString& uid : m_flagStore->peopleOf(source)) {
            const Ref ref = find(uid);
            if (!ref.file || ref.file->path != source)
                continue;
            const QHash<QString, QVariant> flags = m_flagStore->flagsOf(source, uid);
            ABValues& values = valuesOf(*ref.record()->person);
            for (auto it = flags.begin(); it != flags.end(); ++it)
                values.insert(it.key(), it.value());
        }
    }
}

void VCardAddressBook::setQuietPeriod(int milliseconds)
{
    m_watcher->setQuietPeriod(milliseconds);
}

ABPersonPtr VCardAddressBook::recordForUniqueId(const QString& uniqueId) const
{
    const Ref ref = find(uniqueId);
    return ref.file ? ref.record()->person : nullptr;
}

bool VCardAddressBook::hasUnsavedChanges() const
{
    if (m_flagStore && m_flagStore->hasUnsavedChanges())
        return true;
    for (const auto& [key, file] : m_files)
        for (const CardRecord& c : file.cards)
            if (!c.pending.isEmpty())
                return true;
    return false;
}

ABPropertyType VCardAddressBook::typeOfProperty(const QString& property) const
{
    return VCardPersons::typeOf(property);
}

int VCardAddressBook::addPropertiesAndTypes(const QHash<QString, ABPropertyType>&)
{
    // The properties this book can store are defined from the start; no others can be.
    return 0;
}

QString VCardAddressBook::fileForPerson(const QString& uniqueId) const
{
    const Ref ref = find(uniqueId);
    return ref.file ? ref.file->path : QString();
}

bool VCardAddressBook::isLastingUniqueId(const QString& uniqueId) const
{
    const Ref ref = find(uniqueId);
    return ref.file && ref.record()->cardUid == uniqueId;
}

VCardAddressBook::FileKey VCardAddressBook::keyFor(const QString& path) const
{
    return m_layout.keyOf(path);
}

VCardAddressBook::ParsedFile VCardAddressBook::parseFile(const QString& path, bool quietIfMissing,
                                                         const FileAccess::FileLocation* where)
{
    const FileAccess::ReadResult r = where ? FileAccess::read(*where, MaximumFileSize)
                                           : FileAccess::read(path, MaximumFileSize);
    if (!r.ok()) {
        if (quietIfMissing && r.errorNumber == ENOENT && !QFileInfo(path).isSymLink())
            return {};
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("VCardAddressBook: '%1' %2; skipped").arg(path, r.error);
        return {std::nullopt, {}, r.error};
    }
    ParsedFile file{VCardFile::parse(r.bytes), r.stamp, {}};
    const VCardFile& parsed = *file.parsed;
    if (parsed.cards().isEmpty()) {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("VCardAddressBook: '%1' holds no vCard; skipped").arg(path);
        file.problem = QStringLiteral("holds no vCard");
    } else if (!parsed.problems().isEmpty()) {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("VCardAddressBook: '%1': %2")
                   .arg(path, parsed.problems().join(QStringLiteral("; ")));
    }
    for (int i = 0; i < parsed.cards().size(); ++i)
        if (const VCard& card = parsed.cards().at(i); !card.isWritable())
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("VCardAddressBook: card %1 of '%2' is read-only: %3")
                       .arg(i + 1)
                       .arg(path, card.problems.join(QStringLiteral("; ")));
    return file;
}

VCardAddressBook::ReadOutcome VCardAddressBook::readFile(const QString& path, bool quietIfMissing,
                                                         const FileAccess::FileLocation* where,
                                                         bool forIndex)
{
    const ParsedFile parsed = parseFile(path, quietIfMissing, where);
    if (!parsed.parsed)
        return {std::nullopt, parsed.problem};
    FileRecord file;
    file.path = path;
    file.stamp = parsed.stamp;
    file.hash = FileAccess::contentHash(parsed.parsed->bytes());
    if (!forIndex) {
        buildCards(file, *parsed.parsed);
        return {std::move(file), parsed.problem};
    }
    std::vector<CardIndex::Card> dates;
    buildCards(file, *parsed.parsed, &dates);
    file.indexRecord = indexRecordOf(file, *parsed.parsed, dates, parsed.problem);
    file.indexable = !file.indexRecord.isEmpty();
    return {std::move(file), parsed.problem};
}

std::vector<VCardAddressBook::ReadOutcome>
VCardAddressBook::readFiles(const QStringList& paths, const std::vector<bool>& listedRegular,
                            const CardIndex::Reader* index, bool forIndex)
{
    // Reading and parsing cards is most of a load, and each file stands alone.
    std::vector<ReadOutcome> outcomes(size_t(paths.size()));
    const FileAccess::Folders folders(paths, listedRegular);
    FileAccess::inParallel(paths.size(), [&](qsizetype i) {
        const QString& path = paths.at(i);
        const FileAccess::FileLocation where = folders.at(i, path);
        if (index)
            if (const std::optional<CardIndexKey> key = CardIndex::keyOf(where.folder, where.name))
                if (const std::optional<QByteArrayView> record = index->record(path, *key))
                    if (std::optional<FileRecord> file = fileFromIndex(path, *key, *record)) {
                        outcomes[size_t(i)] = {std::move(file), {}};
                        return;
                    }
        outcomes[size_t(i)] = readFile(path, false, &where, forIndex);
    });
    return outcomes;
}

void VCardAddressBook::buildCards(FileRecord& file, const VCardFile& parsed,
                                  std::vector<CardIndex::Card>* dates)
{
    file.cards.clear();
    file.cards.reserve(parsed.cards().size());
    if (dates)
        dates->resize(size_t(parsed.cards().size()));
    for (int i = 0; i < parsed.cards().size(); ++i) {
        CardIndex::Card* card = dates ? &(*dates)[size_t(i)] : nullptr;
        file.cards.append(recordFor(parsed, i, i, 0, card ? &card->person : nullptr));
        if (card) {
            card->begin = file.cards.constLast().begin;
            card->end = file.cards.constLast().end;
        }
    }
}

void VCardAddressBook::carryOver(FileRecord& fresh, FileRecord& old)
{
    // The old cards by what finds them again, built once: the UID the card states and the UID
    // its person goes by (which a card gets written when it had none), or for cards without
    // UID the position. The first old card wins, as a search in card order would find it; and
    // an old card hands its person to one fresh card only: two cards stating one UID are two
    // people, and sharing one object would show (and save) one card's values on the other.
    QHash<QString, QList<CardRecord*>> byUid;
    QHash<int, CardRecord*> byIndexWithoutUid;
    std::vector<bool> taken(size_t(old.cards.size()), false);
    CardRecord* const first = old.cards.data();
    auto isTaken = [&](const CardRecord* o) { return taken[size_t(o - first)]; };
    for (CardRecord& o : old.cards) {
        if (!o.person)
            continue;
        if (o.cardUid.isEmpty()) {
            if (!byIndexWithoutUid.contains(o.index))
                byIndexWithoutUid.insert(o.index, &o);
        } else {
            byUid[o.cardUid].append(&o);
        }
        if (o.person->uniqueId() != o.cardUid)
            byUid[o.person->uniqueId()].append(&o);
    }
    for (CardRecord& c : fresh.cards) {
        CardRecord* match = nullptr;
        if (c.cardUid.isEmpty()) {
            match = byIndexWithoutUid.value(c.index);
        } else if (const auto it = byUid.find(c.cardUid); it != byUid.end()) {
            // Taken ones go for good, so each list is walked once in all.
            while (!it->isEmpty() && isTaken(it->constFirst()))
                it->removeFirst();
            match = it->isEmpty() ? nullptr : it->constFirst();
        }
        if (!match || isTaken(match))
            continue;
        taken[size_t(match - first)] = true;
        // Keep the object (holders of it see the new values) and what was not saved yet.
        ABValues values = c.values;
        for (const QString& property : std::as_const(match->pending)) {
            const QVariant v = match->person->valueForProperty(property);
            if (v.isValid())
                values.insert(property, v);
            else
                values.remove(property);
        }
        values.insert(kABUIDProperty, match->person->uniqueId());
        valuesOf(*match->person) = values;
        c.person = match->person;
        c.pending = match->pending;
    }
}

bool VCardAddressBook::refreshFile(const QString& path, bool listed, ReadOutcome* prefetched,
                                   bool replaced)
{
    const auto keyIt = m_keyOfPath.constFind(path);
    const std::optional<FileKey> oldKey =
        keyIt == m_keyOfPath.constEnd() ? std::nullopt : std::optional<FileKey>(*keyIt);
    FileRecord* known = oldKey ? &m_files.at(*oldKey) : nullptr;
    if (known && !replaced) {
        const std::optional<FileStamp> stamp = FileAccess::stamp(path);
        if (stamp && *stamp == known->stamp)
            return false;
    }
    // A file that is gone is a removal; one that is there but cannot be read is logged.
    ReadOutcome outcome = prefetched && !known
                              ? std::move(*prefetched)
                              : readFile(path, !listed, nullptr, !m_indexPath.isEmpty());
    if (outcome.problem.isEmpty())
        m_readProblems.remove(path);
    else
        m_readProblems.insert(path, outcome.problem);
    std::optional<FileRecord>& fresh = outcome.file;
    FileRecord* other = fresh ? recordOfInode(*fresh) : nullptr;
    // The same file reached twice (a link, overlapping locations) counts once.
    const bool secondPath = other && reachesTheSameFile(*other, *fresh);
    // Only the identity of the old record is forgotten below: the problem is the fresh one.
    if (known && fresh && !secondPath && fresh->hash == known->hash) {
        forgetIdentity(*known);
        known->stamp = fresh->stamp;
        // The same bytes under a new key: the index needs the record under that key.
        known->indexRecord = std::move(fresh->indexRecord);
        known->indexable = fresh->indexable;
        m_indexDirty = true;
        remember(*known);
        return false;
    }
    // A file moved here brings its people and their unsaved changes.
    std::optional<FileRecord> moved;
    if (other && !secondPath && other->hash == fresh->hash)
        moved = takeRecord(*other);
    if (known) {
        if (fresh && !secondPath)
            carryOver(*fresh, *known);
        if (fresh) // gone or unreadable: perhaps moved to a path read later in this round
            forgetIdentity(*known);
        else
            m_aside.insert(path, std::move(*known));
        m_files.erase(*oldKey);
        m_keyOfPath.remove(path);
    }
    if (secondPath)
        m_firstPathOf.insert(path, other->path);
    else
        m_firstPathOf.remove(path);
    if (!fresh || secondPath)
        return oldKey.has_value();
    if (moved)
        carryOver(*fresh, *moved);
    const FileKey key = keyFor(path);
    m_keyOfPath.insert(path, key);
    m_indexDirty = m_indexDirty || !fresh->indexRecord.isEmpty();
    remember(*fresh);
    m_files.insert_or_assign(key, std::move(*fresh));
    return true;
}

VCardAddressBook::FileRecord* VCardAddressBook::recordOfInode(const FileRecord& fresh)
{
    const auto it = m_pathOfInode.constFind({fresh.stamp.device, fresh.stamp.inode});
    if (it == m_pathOfInode.constEnd() || *it == fresh.path)
        return nullptr;
    if (const auto key = m_keyOfPath.constFind(*it); key != m_keyOfPath.constEnd())
        return &m_files.at(*key);
    const auto aside = m_aside.find(*it);
    return aside == m_aside.end() ? nullptr : &*aside;
}

bool VCardAddressBook::reachesTheSameFile(const FileRecord& record, const FileRecord& fresh) const
{
    // Asked of the path as it is now: the number on record may have been freed and given to
    // the fresh file since that path was read.
    if (!m_keyOfPath.contains(record.path))
        return false;
    const std::optional<FileStamp> now = FileAccess::stamp(record.path);
    return now && now->isSameFileAs(fresh.stamp);
}

VCardAddressBook::FileRecord VCardAddressBook::takeRecord(FileRecord& record)
{
    forgetIdentity(record);
    const QString path = record.path;
    if (const auto key = m_keyOfPath.constFind(path); key != m_keyOfPath.constEnd()) {
        FileRecord taken = std::move(m_files.at(*key));
        m_files.erase(*key);
        m_keyOfPath.remove(path);
        return taken;
    }
    return m_aside.take(path);
}

void VCardAddressBook::remember(const FileRecord& file)
{
    m_pathOfInode.insert({file.stamp.device, file.stamp.inode}, file.path);
}

QList<std::pair<QString, int>> VCardAddressBook::peopleByLocation() const
{
    QList<std::pair<QString, int>> counts;
    for (const QString& location : m_locations)
        counts.append({location, 0});
    for (const auto& [key, file] : m_files)
        if (const int index = std::get<0>(key); index >= 0 && index < counts.size())
            counts[index].second += int(file.cards.size());
    return counts;
}

QStringList VCardAddressBook::readProblems() const
{
    // Locations and folders first: one of them may explain many missing files.
    QStringList problems;
    for (auto it = m_layout.problems.cbegin(); it != m_layout.problems.cend(); ++it)
        problems << QStringLiteral("'%1': %2").arg(it.key(), it.value());
    for (auto it = m_readProblems.cbegin(); it != m_readProblems.cend(); ++it)
        problems << QStringLiteral("'%1': %2").arg(it.key(), it.value());
    return problems;
}

QStringList VCardAddressBook::writeProblems() const
{
    QStringList problems;
    for (auto it = m_writeProblems.cbegin(); it != m_writeProblems.cend(); ++it)
        problems << QStringLiteral("'%1': %2").arg(it.key(), it.value());
    for (auto it = m_refusals.cbegin(); it != m_refusals.cend(); ++it)
        if (!m_writeProblems.contains(it.key()))
            problems << QStringLiteral("'%1': %2").arg(it.key(), it.value());
    return problems;
}

void VCardAddressBook::reportProblems()
{
    QStringList now = readProblems() + writeProblems();
    if (now == m_reportedProblems)
        return;
    m_reportedProblems = std::move(now);
    Q_EMIT problemsChanged();
}

void VCardAddressBook::forget(const FileRecord& file)
{
    m_readProblems.remove(file.path);
    forgetIdentity(file);
}

void VCardAddressBook::forgetIdentity(const FileRecord& file)
{
    const std::pair<quint64, quint64> id{file.stamp.device, file.stamp.inode};
    if (m_pathOfInode.value(id) == file.path)
        m_pathOfInode.remove(id);
}

void VCardAddressBook::dropAside()
{
    for (const FileRecord& file : std::as_const(m_aside))
        forgetIdentity(file);
    m_aside.clear();
}

bool VCardAddressBook::rescanAll()
{
    m_layout = VCardSources::scan(m_locations);
    m_watcher->setFolders(m_layout.watchFolders());
    bool changed = false;
    const QSet<QString> present(m_layout.files.cbegin(), m_layout.files.cend());
    for (auto it = m_readProblems.begin(); it != m_readProblems.end();)
        it = present.contains(it.key()) ? std::next(it) : m_readProblems.erase(it);
    for (auto it = m_writeProblems.begin(); it != m_writeProblems.end();)
        it = present.contains(it.key()) ? std::next(it) : m_writeProblems.erase(it);
    for (auto it = m_refusals.begin(); it != m_refusals.end();)
        it = present.contains(it.key()) ? std::next(it) : m_refusals.erase(it);
    // Files gone are put aside, so that a file found at another path takes their people over;
    // files that kept their path but come at another place in the order now move there.
    std::vector<decltype(m_files)::node_type> reordered;
    for (auto it = m_files.begin(); it != m_files.end();) {
        const QString path = it->second.path;
        const bool isPresent = present.contains(path);
        if (isPresent && keyFor(path) == it->first) {
            ++it;
            continue;
        }
        changed = true;
        const auto next = std::next(it);
        if (isPresent) {
            reordered.push_back(m_files.extract(it));
        } else {
            m_keyOfPath.remove(path);
            m_readProblems.remove(path);
            m_aside.insert(path, std::move(it->second));
            m_files.erase(it);
        }
        it = next;
    }
    for (auto& node : reordered) {
        const QString path = node.mapped().path;
        node.key() = keyFor(path);
        m_keyOfPath.insert(path, node.key());
        // Cannot fail, keys holding their paths; were it to, the file is read as a new one.
        if (auto result = m_files.insert(std::move(node)); !result.inserted) {
            forget(result.node.mapped());
            m_keyOfPath.remove(path);
        }
    }
    // The files not known yet are read all at once; known ones only when their stamp changed.
    QStringList unknown;
    std::vector<bool> listedRegular;
    for (qsizetype i = 0; i < m_layout.files.size(); ++i)
        if (const QString& path = m_layout.files.at(i); !m_keyOfPath.contains(path)) {
            unknown.append(path);
            listedRegular.push_back(m_layout.listedRegular[size_t(i)]);
        }
    std::optional<CardIndex::Reader> index;
    m_filesFromIndex = 0;
    if (!m_indexPath.isEmpty() && !unknown.isEmpty()) {
        QString why;
        index = CardIndex::Reader::fromFile(m_indexPath, &why);
        if (!why.isEmpty())
            qCInfo(lcPlatform).noquote()
                << QStringLiteral("VCardAddressBook: the card index '%1' %2; it is made anew")
                       .arg(m_indexPath, why);
    }
    std::vector<ReadOutcome> read =
        readFiles(unknown, listedRegular, index ? &*index : nullptr, !m_indexPath.isEmpty());
    if (index) {
    // Entries of files that are gone (or that only the print wrote) are dropped.
        const auto fromIndex = std::count_if(read.begin(), read.end(), [](const ReadOutcome& o) {
            return o.file && o.file->indexable && o.file->indexRecord.isEmpty();
        });
        m_indexDirty = m_indexDirty || fromIndex != index->size();
        m_filesFromIndex = qsizetype(fromIndex);
    }
    qsizetype next = 0;
    for (const QString& path : std::as_const(m_layout.files)) {
        ReadOutcome* prefetched = nullptr;
        if (next < unknown.size() && unknown.at(next) == path)
            prefetched = &read[size_t(next++)];
        changed = refreshFile(path, true, prefetched) || changed;
    }
    dropAside();
    return changed;
}

bool VCardAddressBook::reload(const QSet<QString>& paths, bool everything,
                              const QSet<QString>& replaced)
{
    bool changed = false;
    // Whether every file that changed kept its cards, so that the people list stands.
    bool inPlace = !everything;
    std::vector<CardsBefore> changedFiles;
    if (everything) {
        changed = rescanAll();
    } else {
        // A file written through a second name of it is the file the book reads under the
        // first; and when the first name goes or changes, the second may be all that is left.
        QSet<QString> named = paths;
        for (auto it = m_firstPathOf.cbegin(); it != m_firstPathOf.cend(); ++it) {
            if (paths.contains(it.key()))
                named.insert(it.value());
            if (paths.contains(it.value()))
                named.insert(it.key());
        }
        for (const QString& path : std::as_const(named)) {
            const QFileInfo info(path);
            const QString folder = info.absolutePath();
            if (m_keyOfPath.contains(path) || m_layout.singleFiles.contains(path) ||
                (m_layout.cardFolders.contains(folder) &&
                 VCardSources::isCardFileName(info.fileName()))) {
                CardsBefore before = cardsBefore(path);
                if (refreshFile(path, false, nullptr, replaced.contains(path))) {
                    changed = true;
                    changedFiles.push_back(std::move(before));
                }
            } else if ((m_layout.rootFolders.contains(folder) && info.isDir() &&
                        VCardSources::isCollectionFolderName(info.fileName())) ||
                       m_layout.mayCreateLocation(path)) {
                changed = rescanAll() || changed; // a new collection, or a location appeared
                inPlace = false;
                break;
            }
        }
    }
    dropAside();
    pruneRefusals();
    reportProblems();
    m_indexDirty = m_indexDirty || changed;
    scheduleIndexWrite();
    if (!changed)
        return false;
    for (const CardsBefore& before : changedFiles)
        inPlace = inPlace && updateInPlace(before);
    m_lastExternalChange.reset();
    if (!inPlace) {
        rebuildPeople();
    } else {
        overlayKeptFlags();
        // The same people, each keeping its object: whoever shows them need only look again
        // at these.
        QStringList touched;
        for (const CardsBefore& before : changedFiles)
            for (const auto& [uid, person] : before.cards)
                touched.append(person->uniqueId());
        m_lastExternalChange = std::move(touched);
    }
    Q_EMIT changedExternally();
    return true;
}

VCardAddressBook::CardsBefore VCardAddressBook::cardsBefore(const QString& path) const
{
    CardsBefore before{path, {}};
    const auto key = m_keyOfPath.constFind(path);
    if (key == m_keyOfPath.constEnd())
        return before;
    for (const CardRecord& c : m_files.at(*key).cards)
        before.cards.emplace_back(c.cardUid, c.person);
    return before;
}

bool VCardAddressBook::updateInPlace(const CardsBefore& before)
{
    const auto key = m_keyOfPath.constFind(before.path);
    if (before.cards.empty() || key == m_keyOfPath.constEnd())
        return false;
    FileRecord& file = m_files.at(*key);
    if (size_t(file.cards.size()) != before.cards.size())
        return false;
    for (qsizetype i = 0; i < file.cards.size(); ++i) {
        const CardRecord& c = file.cards.at(i);
        const auto& [uid, person] = before.cards[size_t(i)];
        if (!person || c.person != person || c.cardUid != uid)
            return false;
    }
    // Checked first, changed only now: a file that fails the check leaves a full rebuild
    // with nothing half done. The people's new values counted in their revisions.
    for (qsizetype i = 0; i < file.cards.size(); ++i) {
        CardRecord& c = file.cards[i];
        c.values = ABValues();
        m_byUid.insert(c.person->uniqueId(), Ref{&file, int(i)});
    }
    return true;
}

void VCardAddressBook::rebuildPeople()
{
    noteChange();
    m_people.clear();
    m_byUid.clear();
    m_people.reserve(qsizetype(m_files.size()));
    for (auto& [key, file] : m_files) {
        for (int i = 0; i < file.cards.size(); ++i) {
            CardRecord& c = file.cards[i];
            QString uid = c.cardUid;
            if (uid.isEmpty() || m_byUid.contains(uid))
                uid = derivedUid(file.path, c.index);
            for (int n = 2; m_byUid.contains(uid); ++n)
                uid = derivedUid(file.path, c.index) + u'-' + QString::number(n);
            if (!c.person || c.person->uniqueId() != uid) {
                ABValues values = c.person ? c.person->values() : c.values;
                values.insert(kABUIDProperty, uid);
                c.person = std::make_shared<ABPerson>(uid, values, this);
            }
            c.values = ABValues();
            m_byUid.insert(uid, Ref{&file, i});
            m_people.append(c.person);
        }
    }
    overlayKeptFlags();
}
