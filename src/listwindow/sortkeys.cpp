#include "listwindow/sortkeys.h"

#include "listwindow/arrayhelpers.h"
#include "model/qmaddressbookevent.h"
#include "model/referenceday.h"
#include "platform/gregorian.h"

#include <QCollator>
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// A sort by a comparator asks each event for its values twice per comparison, some of them
// costly (a collation, the clock, day numbers). Here each event is asked once for exactly the
// values its comparator compares, and the sort runs on those; tst_sortkeys holds every key to
// its comparator.

namespace {

using NumberKey = std::pair<qint64, qint64>;

// The events in the order of the sorted (key, position) pairs; backwards for a descending
// sort, which shows the ascending order reversed.
template <typename Pair>
QMEventList inOrder(const QMEventList& events, const std::vector<Pair>& sorted, bool reversed)
{
    QMEventList list;
    list.reserve(events.size());
    if (reversed) {
        for (auto it = sorted.crbegin(); it != sorted.crend(); ++it)
            list.append(events[qsizetype(it->second)]);
    } else {
        for (const Pair& p : sorted)
            list.append(events[qsizetype(p.second)]);
    }
    return list;
}

// The order of the names sorted by the last time: each name's place among all names of that
// sort, equal names (as the collation sees them) sharing a place. Places of one ranking agree
// with the collation for any of its names, so a sort of names that were all ranked together
// compares integers; a sort with a name that was not ranks the names anew. The collation keys
// depend only on the name and the locale. Only the main thread sorts.
struct NameRanks
{
    struct Entry
    {
        quint64 ranking = 0;
        quint32 place = 0;
        std::optional<QCollatorSortKey> key;
    };
    using Entries = std::unordered_map<QString, Entry>;
    QString locale;
    quint64 ranking = 0; // the last ranking made
    Entries entries;
    // The entry of each event of the last sort, by position: the list sorted next is mostly
    // the same list, whose names are then found without a search.
    std::vector<Entries::value_type*> lastSort;
};

NameRanks& nameRanks()
{
    static NameRanks ranks;
    return ranks;
}

using NameEntry = std::pair<const QString, NameRanks::Entry>;

// Gives a place to each of the names, in the comparator's collation: the current locale, case
// insensitive. Its sort keys compare as the collation itself does, except in the C locale,
// where they are the bytes of the text while the collation ignores case: there the collation
// compares.
void rank(std::vector<NameEntry*>& names, quint64 ranking)
{
    const QLocale locale;
    QCollator collator{locale};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const bool byKeys = locale.language() != QLocale::C;
    auto compare = [&](const NameEntry* a, const NameEntry* b) {
        return byKeys ? a->second.key->compare(*b->second.key)
                      : collator.compare(a->first, b->first);
    };
    if (byKeys) {
        for (NameEntry* n : names) {
            if (!n->second.key)
                n->second.key = collator.sortKey(n->first);
        }
    }
    std::sort(names.begin(), names.end(),
              [&](const NameEntry* a, const NameEntry* b) { return compare(a, b) < 0; });
    quint32 place = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0 && compare(names[i - 1], names[i]) != 0)
            ++place;
        names[i]->second.ranking = ranking;
        names[i]->second.place = place;
    }
}

QMEventList sortedByName(const QMEventList& events, bool descending)
{
    NameRanks& ranks = nameRanks();
    const QString locale = QLocale().name();
    // Names that are gone are dropped once they could make up half of the cache.
    if (ranks.locale != locale || ranks.entries.size() > size_t(2 * events.size() + 1000)) {
        ranks.lastSort.clear();
        ranks.entries.clear();
        ranks.locale = locale;
    }
    ranks.entries.reserve(ranks.entries.size() + size_t(events.size()));
    // The settings the names depend on, read once for all events.
    const QMAddressBookEvent::NameSettingsScope nameSettings;
    std::vector<NameEntry*> byEvent;
    byEvent.reserve(size_t(events.size()));
    bool ranked = ranks.ranking != 0;
    for (qsizetype i = 0; i < events.size(); ++i) {
        const QString name = events[i]->sortName();
        NameEntry* entry = size_t(i) < ranks.lastSort.size() ? ranks.lastSort[size_t(i)] : nullptr;
        // Names kept by their events are shared with the entry: most checks compare no text.
        const bool same = entry && entry->first.size() == name.size() &&
                          (entry->first.constData() == name.constData() || entry->first == name);
        if (!same)
            entry = &*ranks.entries.try_emplace(name).first;
        ranked = ranked && entry->second.ranking == ranks.ranking;
        byEvent.push_back(entry);
    }
    if (!ranked) {
        const quint64 ranking = ++ranks.ranking;
        std::vector<NameEntry*> names;
        for (NameEntry* entry : byEvent) {
            if (entry->second.ranking != ranking) {
                entry->second.ranking = ranking; // counted once; rank() sets it again
                names.push_back(entry);
            }
        }
        rank(names, ranking);
    }
    std::vector<std::pair<quint32, quint32>> keys;
    keys.reserve(byEvent.size());
    for (size_t i = 0; i < byEvent.size(); ++i)
        keys.emplace_back(byEvent[i]->second.place, quint32(i));
    // Positions make every pair distinct: the order of equal names is the store's.
    std::sort(keys.begin(), keys.end());
    ranks.lastSort = std::move(byEvent);
    return inOrder(events, keys, descending);
}

} // namespace

std::optional<std::pair<qint64, qint64>> numberSortKey(const QMEvent& event, int column,
                                                       const ReferenceDay& today)
{
    const auto ymd = [&event] {
        const QMEvent::Ymd d = event.dateYmd();
        return std::tuple(d.year, d.month, d.day);
    };
    switch (column) {
    case ListColumn::Date: {
        const auto [year, month, day] = ymd();
        Q_UNUSED(year);
        return NumberKey(month, day);
    }
    case ListColumn::When:
        return NumberKey(event.daysUntilFrom(today), 0);
    case ListColumn::Age: {
        // A missing year sorts first; within it month and day decide, in a leap year.
        const auto [year, month, day] = ymd();
        return year != DateComponents::Undefined
                   ? NumberKey(1, Gregorian::dayNumber(year, month, day))
                   : NumberKey(0, Gregorian::dayNumber(0, month, day));
    }
    case ListColumn::Active:
        return NumberKey(event.active(), 0);
    case ListColumn::Locked:
        return NumberKey(event.locked(), 0);
    case ListColumn::StoreLocation:
        return NumberKey(event.storeLocation(), 0);
    default:
        return std::nullopt;
    }
}

QMEventList sortedEvents(const QMEventList& events, qint64 sortKey, qint64 sortOrder)
{
    const bool descending = sortOrder == 1;
    if (sortKey == ListColumn::Name)
        return sortedByName(events, descending);
    if (!ListColumn::isSortKey(sortKey))
        return descending ? reversedArray(events) : events;
    // One reference day for the whole sort: across midnight the comparator could otherwise
    // change its answers halfway through.
    const ReferenceDay today(QMEvent::currentDateComponents());
    std::vector<std::pair<NumberKey, qsizetype>> keys;
    keys.reserve(size_t(events.size()));
    for (qsizetype i = 0; i < events.size(); ++i)
        keys.emplace_back(*numberSortKey(*events[i], int(sortKey), today), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return inOrder(events, keys, descending);
}
