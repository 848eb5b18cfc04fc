/*
 * Gathers the names, birthdays and other dates of the people in all card files under the given
 * locations. The read function gets the file list from VCardSources::scan, parses the files in
 * parallel into one slot each, then merges the slots in a single pass that settles links and
 * replaced files. Each card goes through VCardContact::read and VCardPersonDates::of, so the
 * result holds plain values and no card. Problems never stop the run; they are returned as texts
 * beside the people.
 */
#include "platform/addressbook/vcarddatesreader.h"

#include "platform/addressbook/fileaccess.h"
#include "platform/addressbook/vcardaddressbook.h"
#include "platform/addressbook/vcardpersons.h"
#include "platform/addressbook/vcardsources.h"

#include <QMap>
#include <QSet>
#include <map>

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
    // Surrounding blanks are dropped, so " 1 " gives 1, while "yes" or an empty value gives
    // nothing, just as if the extension were absent.
    bool ok = false;
    const qint64 n = e->value.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QStringList listExtension(const VCardContact& contact, QByteArrayView name)
{
    const VCardExtension* e = contact.extension(name);
    return e ? VCardPersons::listFromText(e->value) : QStringList();
}

// What one file gives: its stamp when it was read, its problem, its people.
struct FileDates
{
    std::optional<FileStamp> stamp;
    QString problem;
    std::vector<VCardPersonDates> people;
};

FileDates readFile(const QString& path)
{
    VCardAddressBook::ParsedFile file = VCardAddressBook::parseFile(path, false);
    FileDates dates{std::nullopt, std::move(file.problem), {}};
    // A file that could not be parsed keeps its problem but gets no stamp, and the missing stamp
    // is what makes the merge in read pass it over.
    if (!file.parsed)
        return dates;
    dates.stamp = file.stamp;
    const VCardFile& parsed = *file.parsed;
    dates.people.reserve(size_t(parsed.cards().size()));
    for (const VCard& card : parsed.cards())
        dates.people.push_back(VCardPersonDates::of(VCardContact::read(parsed, card)));
    return dates;
}

} // namespace

VCardPersonDates VCardPersonDates::of(const VCardContact& c)
{
    VCardPersonDates p;
    // A card without any name part shows its formatted name as the first name: with only "Book
    // Club" given, firstName becomes "Book Club" and the middle and last names stay empty.
    const bool named = !c.firstName.isEmpty() || !c.middleName.isEmpty() || !c.lastName.isEmpty();
    p.firstName = named ? c.firstName : c.formattedName;
    p.middleName = c.middleName;
    p.lastName = c.lastName;
    p.nickname = c.nickname;
    p.firstNamePhonetic = c.firstNamePhonetic;
    p.middleNamePhonetic = c.middleNamePhonetic;
    p.lastNamePhonetic = c.lastNamePhonetic;
    if (c.birthday)
        p.birthday = dayOf(c.birthday->date);
    p.active = integerExtension(c, "X-QUILLMERE-ACTIVE");
    p.locked = integerExtension(c, "X-QUILLMERE-LOCKED");
    if (!c.otherDates.isEmpty()) {
        const QStringList inactive = listExtension(c, "X-QUILLMERE-INACTIVE-DATES");
        const QStringList locked = listExtension(c, "X-QUILLMERE-LOCKED-DATES");
        p.otherDates.reserve(c.otherDates.size());
        // The two lists hold identifiers, not positions or labels, so a date is inactive or locked
        // when its own identifier occurs in them.
        for (const VCardOtherDate& d : c.otherDates)
            p.otherDates.append({d.label, dayOf(d.date.date), inactive.contains(d.identifier),
                                 locked.contains(d.identifier)});
    }
    return p;
}

namespace VCardDatesReader {

Result read(const QStringList& locations)
{
    const VCardLayout layout = VCardSources::scan(locations);
    // Sized before the parallel run, so each task writes only its own element and needs no lock.
    // The vector must not be resized later either, since the map below keeps pointers into it.
    std::vector<FileDates> files(size_t(layout.files.size()));
    FileAccess::inParallel(layout.files.size(),
                           [&](qsizetype i) { files[size_t(i)] = readFile(layout.files.at(i)); });

    // The book's own rules: each file's problem, a file reached twice (a link, overlapping
    // locations) in the place of its first path, a later file of the same place replacing it.
    QMap<QString, QString> fileProblems;
    QSet<std::pair<quint64, quint64>> inodes;
    std::map<VCardLayout::FileKey, std::vector<VCardPersonDates>*> ordered;
    size_t count = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        FileDates& file = files[i];
        const QString& path = layout.files.at(qsizetype(i));
        if (!file.problem.isEmpty())
            fileProblems.insert(path, file.problem);
        // Inode numbers are unique only within one device, hence the pair. The problem is noted
        // before this test, so unparsed and repeated files still report theirs.
        if (!file.stamp || inodes.contains({file.stamp->device, file.stamp->inode}))
            continue;
        inodes.insert({file.stamp->device, file.stamp->inode});
        // The map's key order, not the order in which tasks finish, decides the order of the
        // people.
        ordered.insert_or_assign(layout.keyOf(path), &file.people);
    }
    for (const auto& [key, people] : ordered)
        count += people->size();

    Result result;
    result.people.reserve(count);
    for (const auto& [key, people] : ordered) {
        std::move(people->begin(), people->end(), std::back_inserter(result.people));
        // Swapping with an empty vector frees the moved-out storage at once; clear() would keep
        // its capacity until the end.
        std::vector<VCardPersonDates>().swap(*people);
    }
    for (auto it = layout.problems.cbegin(); it != layout.problems.cend(); ++it)
        result.problems << QStringLiteral("'%1': %2").arg(it.key(), it.value());
    for (auto it = fileProblems.cbegin(); it != fileProblems.cend(); ++it)
        result.problems << QStringLiteral("'%1': %2").arg(it.key(), it.value());
    return result;
}

} // namespace VCardDatesReader
