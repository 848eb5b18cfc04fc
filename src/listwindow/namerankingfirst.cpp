#include "listwindow/nameranking.h"
#include "listwindow/onthreads.h"
#include "model/eventprefetch.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <numeric>
#include <unicode/ucol.h>

// A first ranking reads every event's name, most of them from its person, and makes a key for
// each: the two are most of its time, and each event's part depends on that event alone. So a
// few threads take the events in blocks, each reading the names and making the keys into a
// buffer of its own. The keys are then split by their first two bytes, the threads sort the
// groups, and the places are numbered along the groups in order.

namespace {

// The events are taken in blocks: those whose names are read from their people cost many
// times those of the list, and blocks keep the threads busy until the end.
constexpr size_t BlockSize = 2048;

// A group per value of a key's first two bytes, each one more than its value and 0 past the
// key's end (as the byte sort counts them).
constexpr size_t GroupCount = 257 * 257;

void closeClone(UCollator* collator)
{
    if (collator)
        ucol_close(collator);
}

// Whether an event is in the list twice: its name would then be read on two threads at once.
// A table of the objects' addresses, open addressing, twice as many slots as events.
bool hasRepeatedEvent(const QMEventList& events)
{
    size_t slots = 1;
    while (slots < 2 * size_t(events.size()))
        slots <<= 1;
    std::vector<quintptr> table(slots, 0);
    for (const QMEventPtr& e : events) {
        const auto address = reinterpret_cast<quintptr>(e.get());
        size_t at = size_t((quint64(address) >> 4) * 0x9E3779B97F4A7C15ULL) & (slots - 1);
        while (table[at] != 0) {
            if (table[at] == address)
                return true;
            at = (at + 1) & (slots - 1);
        }
        table[at] = address;
    }
    return false;
}

// The group of a key by its first bytes (the top of its prefix) and its length.
size_t groupOf(quint64 prefix, size_t length)
{
    const size_t first = length > 0 ? size_t(prefix >> 56) + 1 : 0;
    const size_t second = length > 1 ? size_t((prefix >> 48) & 0xff) + 1 : 0;
    return first * 257 + second;
}

} // namespace

// The keys in the groups of their first two bytes.
struct NameRanking::Groups
{
    std::vector<quint32> starts; // of each group in keys, and the end of the last
    std::vector<KeyRef> keys;
};

// What one thread made of the events it took: their positions, names and keys (one after
// another, with where each ends and its first bytes).
struct NameRanking::Run
{
    std::vector<quint32> positions;
    std::vector<QString> names;
    std::string bytes;
    std::vector<quint32> ends;
    std::vector<quint64> prefixes;
};

void NameRanking::readRun(const QMEventList& events, std::atomic<size_t>& next, UCollator* collator,
                          Run& run)
{
    const size_t count = size_t(events.size());
    for (size_t begin = next.fetch_add(BlockSize); begin < count;
         begin = next.fetch_add(BlockSize)) {
        const size_t end = std::min(count, begin + BlockSize);
        for (size_t i = begin; i < end; ++i) {
            EventPrefetch::prefetchAhead(events, qsizetype(i));
            run.positions.push_back(quint32(i));
            run.names.push_back(events[qsizetype(i)]->sortName());
            const size_t start = run.bytes.size();
            appendCollationKey(run.bytes, run.names.back(), collator);
            run.ends.push_back(quint32(run.bytes.size()));
            run.prefixes.push_back(
                prefixOf(std::string_view(run.bytes).substr(start, run.bytes.size() - start)));
        }
    }
}

void NameRanking::rankFromNothing(const QMEventList& events,
                                  const QMAddressBookEvent::NameSettingsScope& settings)
{
    const size_t threads =
        hasRepeatedEvent(events) ? 1 : threadsFor(size_t(events.size()));
    // One collator per thread; where one cannot be had, fewer threads take more blocks.
    std::vector<std::unique_ptr<UCollator, void (*)(UCollator*)>> clones;
    std::vector<UCollator*> collators{m_collator.get()};
    for (size_t t = 1; t < threads; ++t) {
        UErrorCode status = U_ZERO_ERROR;
        clones.emplace_back(m_collator ? ucol_clone(m_collator.get(), &status) : nullptr,
                            closeClone);
        if (U_FAILURE(status))
            break;
        collators.push_back(clones.back().get());
    }
    const QMAddressBookEvent::NameSettingsScope::Shared shared = settings.shareWithThreads();
    std::vector<Run> runs(collators.size());
    std::atomic<size_t> next{0};
    onThreads(collators.size(), [&](size_t t) {
        if (t == 0) {
            readRun(events, next, collators[0], runs[0]);
            return;
        }
        const QMAddressBookEvent::NameSettingsScope scope(shared);
        readRun(events, next, collators[t], runs[t]);
    });
    Groups groups;
    takeRuns(runs, groups);
    rankGroups(groups, collators.size());
}

// Each run's names and keys get ids one after another, run by run, each run moved into place
// on a thread of its own; the runs' keys are split into the groups of their first two bytes,
// each thread counting and then placing its own run's keys (the groups in order, the runs in
// order within each group).
void NameRanking::takeRuns(std::vector<Run>& runs, Groups& groups)
{
    std::vector<quint32> idBase(runs.size() + 1, 0);
    std::vector<size_t> byteBase(runs.size() + 1, 0);
    for (size_t t = 0; t < runs.size(); ++t) {
        idBase[t + 1] = idBase[t] + quint32(runs[t].positions.size());
        byteBase[t + 1] = byteBase[t] + runs[t].bytes.size();
    }
    const quint32 count = idBase.back();
    m_names.assign(count, QString());
    m_keyBytes.assign(byteBase.back(), '\0');
    m_keyStarts.assign(count + 1, 0);
    m_prefixes.assign(count, 0);
    m_lastSort.assign(count, 0);
    std::vector<std::vector<quint32>> counts(runs.size());
    onThreads(runs.size(), [&](size_t t) {
        Run& run = runs[t];
        std::copy(run.bytes.begin(), run.bytes.end(), m_keyBytes.begin() + qsizetype(byteBase[t]));
        counts[t].assign(GroupCount, 0);
        for (quint32 k = 0; k < run.positions.size(); ++k) {
            const quint32 id = idBase[t] + k;
            m_keyStarts[id + 1] = quint32(byteBase[t]) + run.ends[k];
            m_prefixes[id] = run.prefixes[k];
            m_lastSort[run.positions[k]] = id;
            m_names[id] = std::move(run.names[k]);
            ++counts[t][groupOf(m_prefixes[id], run.ends[k] - (k ? run.ends[k - 1] : 0))];
        }
        run = Run();
    });
    groupKeys(idBase, counts, groups);
}

// Where each run's keys of each group go: the groups one after another, within a group the
// runs in order.
void NameRanking::groupKeys(const std::vector<quint32>& idBase,
                            std::vector<std::vector<quint32>>& counts, Groups& groups) const
{
    const size_t runs = counts.size();
    groups.starts.assign(GroupCount + 1, 0);
    quint32 at = 0;
    for (size_t g = 0; g < GroupCount; ++g) {
        groups.starts[g] = at;
        for (size_t t = 0; t < runs; ++t)
            at += std::exchange(counts[t][g], at);
    }
    groups.starts[GroupCount] = at;
    groups.keys.assign(at, KeyRef{nullptr, 0, 0});
    onThreads(runs, [&](size_t t) {
        for (quint32 id = idBase[t]; id < idBase[t + 1]; ++id) {
            const std::string_view k = key(id);
            groups.keys[counts[t][groupOf(m_prefixes[id], k.size())]++] = {k.data(),
                                                                           quint32(k.size()), id};
        }
    });
}

// The groups sorted on the threads, and the places numbered along them.
void NameRanking::rankGroups(Groups& groups, size_t threads)
{
    // The keys of a group ending within its two bytes are all the same.
    std::atomic<size_t> nextGroup{0};
    onThreads(threads, [&](size_t) {
        for (size_t g = nextGroup++; g < GroupCount; g = nextGroup++) {
            const quint32 size = groups.starts[g + 1] - groups.starts[g];
            if (g % 257 != 0 && size > 1)
                sortByBytes(groups.keys.data() + groups.starts[g], size, 2);
        }
    });
    const auto count = quint32(groups.keys.size());
    m_byKey.resize(count);
    m_places.assign(count, 0);
    quint32 place = 0;
    for (quint32 i = 0; i < count; ++i) {
        const quint32 id = groups.keys[i].id;
        if (i > 0 && !equal(groups.keys[i - 1].id, id))
            ++place;
        m_byKey[i] = id;
        m_places[id] = place;
    }
}
