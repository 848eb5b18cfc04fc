#include "addressbook/vcarddatesreader.h"

#include "addressbook/cardindex.h"
#include "addressbook/fileaccess.h"
#include "addressbook/sourceflagstore.h"
#include "addressbook/vcardaddressbook.h"
#include "addressbook/vcardpersons.h"
#include "addressbook/vcardsources.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

VCardPersonDates::Day dayOf(const DateComponents& date)
{
    return {date.year, date.month, date.day};
}

// A flag as VCardPersons::valuesFor stores it: only a number counts.
std::optional<qint64> integerExtension(const VCardContact& contact, QByteArrayView name)
{
    const VCardExtension* e = contact.extension(name);
    if (!e)
        return std::nullopt;
    bool ok = false;
    const qint64 n = e->value.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QStringList listExtension(const VCardContact& contact, QByteArrayView name)
{
    const VCardExtension* e = contact.extension(name);
    return e ? VCardPersons::listFromText(e->value) : QStringList();
}

// An inode number freed while the files are read can be given to another file at once, which
// then has a later change time.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 ctimeNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

size_t qHash(const FileIdentity& id, size_t seed = 0)
{
    return qHashMulti(seed, id.device, id.inode, id.ctimeNs);
}

// How one file was read: its identity when it was read, else nothing; its problem. With an
// index, the record it came from, or the cards it was parsed into and the key they go under.
struct FileOutcome
{
    std::optional<FileIdentity> identity;
    QString problem;
    std::optional<QByteArrayView> record;
    std::optional<CardIndexKey> key;
    std::vector<CardIndex::Card> cards;
};

FileOutcome parse(const QString& path, const FileAccess::FileLocation& where, bool keepCards,
                  std::vector<VCardPersonDates>* people)
{
    VCardAddressBook::ParsedFile file = VCardAddressBook::parseFile(path, false, &where);
    FileOutcome outcome;
    outcome.problem = std::move(file.problem);
    if (!file.parsed)
        return outcome;
    outcome.identity = FileIdentity{file.stamp.device, file.stamp.inode, file.stamp.ctimeNs};
    const VCardFile& parsed = *file.parsed;
    people->reserve(size_t(parsed.cards().size()));
    if (keepCards)
        outcome.cards.reserve(size_t(parsed.cards().size()));
    for (const VCard& card : parsed.cards()) {
        VCardPersonDates person =
            VCardPersonDates::of(VCardContact::read(parsed, card, VCardReading::Dates));
        if (keepCards)
            outcome.cards.push_back({card.begin, card.end, person.copy()});
        people->push_back(std::move(person));
    }
    return outcome;
}

// A file as the index holds it when its key is still the same, else parsed; the key is taken
// before the file is read, so that a change during the read shows as a new key next time.
FileOutcome readFile(const QString& path, const FileAccess::FileLocation& where,
                     const CardIndex::Reader* index, std::vector<VCardPersonDates>* people)
{
    if (!index)
        return parse(path, where, false, people);
    const std::optional<CardIndexKey> key = CardIndex::keyOf(where.folder, where.name);
    if (key)
        if (const std::optional<QByteArrayView> record = index->record(path, *key))
            if (std::optional<std::vector<CardIndex::Card>> cards = CardIndex::decode(*record)) {
                people->reserve(cards->size());
                for (CardIndex::Card& card : *cards)
                    people->push_back(std::move(card.person));
                FileOutcome outcome;
                outcome.identity = FileIdentity{key->device, key->inode, key->ctimeNs};
                outcome.record = record;
                outcome.key = key;
                return outcome;
            }
    FileOutcome outcome = parse(path, where, key.has_value(), people);
    outcome.key = key;
    return outcome;
}

// The index anew when it no longer matches the files: a file was parsed, or one it held is
// gone. Files with a problem, and files changed too recently to be trusted, stay out. Most
// runs find nothing to write, so the new index is put together only once it is known to be due.
void updateIndex(const QString& indexPath, const CardIndex::Reader& index,
                 const VCardLayout& layout, const std::vector<FileOutcome>& outcomes,
                 VCardDatesReader::Result& result)
{
    const qint64 now = CardIndex::currentTimeNs();
    auto isAdded = [now](const FileOutcome& o) {
        return !o.record && o.key && o.identity && o.problem.isEmpty() &&
               CardIndex::isSettled(*o.key, now);
    };
    qsizetype reused = 0;
    bool added = false;
    for (const FileOutcome& o : outcomes) {
        reused += o.record ? 1 : 0;
        added = added || isAdded(o);
    }
    result.filesFromIndex = reused;
    result.filesParsed = qsizetype(outcomes.size()) - reused;
    if (!added && reused == index.size())
        return;
    CardIndex::Writer writer;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const FileOutcome& o = outcomes[i];
        if (o.record)
            writer.addRecord(*o.record);
        else if (isAdded(o))
            writer.add(layout.files.at(qsizetype(i)), *o.key, o.cards);
    }
    QString why;
    result.indexWritten = CardIndex::write(indexPath, writer.finish(), &why);
    if (!result.indexWritten)
        result.indexProblem = QStringLiteral("could not be written: %1").arg(why);
}

// The kept files (indices into the layout's files, in reading order) in the book's order: by
// their keys, a later file of the same key taking the place of an earlier one. The files
// come in that order already but for the odd layout, which alone pays for sorting.
void placeInBookOrder(const VCardLayout& layout, const std::vector<qsizetype>& kept,
                      std::vector<std::vector<VCardPersonDates>>& files, std::vector<QString>& paths)
{
    // Two files of one card folder (no single file among them) share location and order, so
    // their paths alone compare them; only a change of folder needs the whole key.
    auto folderOf = [](const QString& path) {
        return QStringView(path).first(std::max<qsizetype>(path.lastIndexOf(u'/'), 0));
    };
    bool ascending = true;
    std::optional<VCardLayout::FileKey> previous;
    QStringView previousFolder;
    const QString* previousPath = nullptr;
    for (const qsizetype i : kept) {
        const QString& path = layout.files.at(i);
        const QStringView folder = folderOf(path);
        if (previousPath && layout.singleFiles.isEmpty() && folder == previousFolder) {
            ascending = *previousPath < path;
            std::get<2>(*previous) = path; // the key keyOf would give it
        } else {
            VCardLayout::FileKey key = layout.keyOf(path);
            ascending = !previous || *previous < key;
            previous = std::move(key);
            previousFolder = folder;
        }
        previousPath = &path;
        if (!ascending)
            break;
    }
    if (ascending) {
        // Kept indices only grow, so each file moves to a place before its own or stays.
        for (size_t k = 0; k < kept.size(); ++k) {
            if (size_t(kept[k]) != k)
                files[k] = std::move(files[size_t(kept[k])]);
            paths.push_back(layout.files.at(kept[k]));
        }
        files.resize(kept.size());
        return;
    }
    std::vector<std::pair<VCardLayout::FileKey, qsizetype>> keyed;
    for (const qsizetype i : kept)
        keyed.emplace_back(layout.keyOf(layout.files.at(i)), i);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::vector<VCardPersonDates>> placed;
    for (size_t k = 0; k < keyed.size(); ++k)
        if (k + 1 == keyed.size() || keyed[k + 1].first != keyed[k].first) {
            placed.push_back(std::move(files[size_t(keyed[k].second)]));
            paths.push_back(layout.files.at(keyed[k].second));
        }
    files = std::move(placed);
}

} // namespace

VCardPersonDates VCardPersonDates::copy() const
{
    VCardPersonDates p;
    p.uid = uid;
    p.firstName = firstName;
    p.lastName = lastName;
    if (more)
        p.more = std::make_unique<const MoreNames>(*more);
    p.birthday = birthday;
    p.death = death;
    p.otherDates = otherDates;
    p.active = active;
    p.locked = locked;
    return p;
}

bool VCardPersonDates::operator==(const VCardPersonDates& o) const
{
    auto sameDay = [](const std::optional<Day>& a, const std::optional<Day>& b) {
        return a.has_value() == b.has_value() &&
               (!a || (a->year == b->year && a->month == b->month && a->day == b->day));
    };
    auto sameDates = [&](const QList<OtherDate>& a, const QList<OtherDate>& b) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i].identifier != b[i].identifier || a[i].label != b[i].label ||
                !sameDay(a[i].date, b[i].date) || a[i].listedInactive != b[i].listedInactive ||
                a[i].listedLocked != b[i].listedLocked)
                return false;
        return true;
    };
    return uid == o.uid && firstName == o.firstName && lastName == o.lastName &&
           middleName() == o.middleName() && nickname() == o.nickname() &&
           firstNamePhonetic() == o.firstNamePhonetic() &&
           middleNamePhonetic() == o.middleNamePhonetic() &&
           lastNamePhonetic() == o.lastNamePhonetic() && sameDay(birthday, o.birthday) &&
           sameDay(death, o.death) && sameDates(otherDates, o.otherDates) &&
           active == o.active && locked == o.locked;
}

VCardPersonDates VCardPersonDates::of(const VCardContact& c)
{
    VCardPersonDates p;
    const bool named = !c.firstName.isEmpty() || !c.middleName.isEmpty() || !c.lastName.isEmpty();
    p.firstName = named ? c.firstName : c.formattedName;
    p.lastName = c.lastName;
    p.uid = c.uid;
    if (!c.middleName.isEmpty() || !c.nickname.isEmpty() || !c.firstNamePhonetic.isEmpty() ||
        !c.middleNamePhonetic.isEmpty() || !c.lastNamePhonetic.isEmpty())
        p.more = std::make_unique<const MoreNames>(
            MoreNames{c.middleName, c.nickname, c.firstNamePhonetic, c.middleNamePhonetic,
                      c.lastNamePhonetic});
    if (c.birthday)
        p.birthday = dayOf(c.birthday->date);
    if (c.deathDate)
        p.death = dayOf(*c.deathDate);
    p.active = integerExtension(c, "X-QUILLMERE-ACTIVE");
    p.locked = integerExtension(c, "X-QUILLMERE-LOCKED");
    if (!c.otherDates.isEmpty()) {
        const QStringList inactive = listExtension(c, "X-QUILLMERE-INACTIVE-DATES");
        const QStringList locked = listExtension(c, "X-QUILLMERE-LOCKED-DATES");
        p.otherDates.reserve(c.otherDates.size());
        for (const VCardOtherDate& d : c.otherDates)
            p.otherDates.append({d.identifier, d.label, dayOf(d.date.date),
                                 inactive.contains(d.identifier), locked.contains(d.identifier)});
    }
    return p;
}

void VCardPersonDates::overlayFlags(const QHash<QString, QVariant>& flags)
{
    auto number = [&flags](const char* name) -> std::optional<qint64> {
        const QVariant v = flags.value(QLatin1String(name));
        return v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
    };
    if (const auto a = number("harbordyne.Quillmere.active"))
        active = a;
    if (const auto l = number("harbordyne.Quillmere.locked"))
        locked = l;
    const auto inactive = flags.constFind(QStringLiteral("harbordyne.Quillmere.inactiveOtherDates"));
    const auto lockedDates = flags.constFind(QStringLiteral("harbordyne.Quillmere.lockedOtherDates"));
    for (OtherDate& d : otherDates) {
        if (inactive != flags.constEnd())
            d.listedInactive = inactive->toStringList().contains(d.identifier);
        if (lockedDates != flags.constEnd())
            d.listedLocked = lockedDates->toStringList().contains(d.identifier);
    }
}

namespace VCardDatesReader {

Result read(const QStringList& locations, const QString& indexPath)
{
    Result result;
    // The index is read and checked while the folders are listed: neither needs the other.
    std::optional<CardIndex::Reader> index;
    std::thread indexReading;
    if (!indexPath.isEmpty())
        indexReading = std::thread([&index, &indexPath, why = &result.indexProblem] {
            index = CardIndex::Reader::fromFile(indexPath, why);
        });
    const VCardLayout layout = VCardSources::scan(locations);
    if (indexReading.joinable()) {
        indexReading.join();
        if (!result.indexProblem.isEmpty())
            result.indexProblem += QStringLiteral("; it is made anew");
    }
    result.files.resize(size_t(layout.files.size()));
    std::vector<FileOutcome> outcomes(result.files.size());
    const CardIndex::Reader* reader = index ? &*index : nullptr;
    const FileAccess::Folders folders(layout.files, layout.listedRegular);
    FileAccess::inParallel(layout.files.size(), [&](qsizetype i) {
        const QString& path = layout.files.at(i);
        outcomes[size_t(i)] =
            readFile(path, folders.at(i, path), reader, &result.files[size_t(i)]);
    });
    if (index)
        updateIndex(indexPath, *index, layout, outcomes, result);
    // Taking the index apart (a hash of every path) costs as much as the work below, so it is
    // done beside it; the outcomes' records point into it and are not looked at again.
    std::thread indexFreeing;
    if (index)
        indexFreeing = std::thread([done = std::move(*index)] {});

    // The book's own rules: each file's problem, a file reached twice (a link, overlapping
    // locations) in the place of its first path.
    QMap<QString, QString> problems;
    QSet<FileIdentity> identities;
    identities.reserve(qsizetype(outcomes.size()));
    std::vector<qsizetype> kept;
    kept.reserve(outcomes.size());
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const FileOutcome& outcome = outcomes[i];
        if (!outcome.problem.isEmpty())
            problems.insert(layout.files.at(qsizetype(i)), outcome.problem);
        if (outcome.identity && !identities.contains(*outcome.identity)) {
            identities.insert(*outcome.identity);
            kept.push_back(qsizetype(i));
        }
    }
    placeInBookOrder(layout, kept, result.files, result.paths);
    for (auto it = layout.problems.cbegin(); it != layout.problems.cend(); ++it)
        result.problems << QStringLiteral("'%1': %2").arg(it.key(), it.value());
    for (auto it = problems.cbegin(); it != problems.cend(); ++it)
        result.problems << QStringLiteral("'%1': %2").arg(it.key(), it.value());
    if (indexFreeing.joinable())
        indexFreeing.join();
    return result;
}

void applyKeptFlags(Result& result, const SourceFlagStore& store)
{
    const QStringList sources = store.sources();
    for (size_t f = 0; f < result.paths.size(); ++f) {
        const QString& path = result.paths[f];
        if (!sources.contains(path))
            continue;
        std::vector<VCardPersonDates>& people = result.files[f];
        for (size_t i = 0; i < people.size(); ++i) {
            // The identifier the book gives a card without a UID of its own.
            const QString uid = people[i].uid.isEmpty()
                                    ? VCardAddressBook::derivedUniqueId(path, int(i))
                                    : people[i].uid;
            if (store.hasFlags(path, uid))
                people[i].overlayFlags(store.flagsOf(path, uid));
        }
    }
}

} // namespace VCardDatesReader
