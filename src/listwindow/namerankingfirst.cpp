#include "listwindow/nameranking.h"
#include "model/eventprefetch.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <numeric>
#include <thread>
#include <unicode/ucol.h>

// A first ranking reads every event's name, most of them from its person, and makes a key for
// each: the two are most of its time, and each event's part depends on that event alone. So a
// few threads take the events in blocks, each reading the names and making the keys into a
// buffer of its own. The keys are then split by their first two bytes, the threads sort the
// groups, and the places are numbered along the groups in order.

namespace {

// Below this a first ranking is quick on one thread, and threads would cost more than they
// save.
constexpr size_t ThreadsFrom = 20000;

// The events are taken in blocks: those whose names are read from their people cost many
// times those of the list, and blocks keep the threads busy until the end.
constexpr size_t BlockSize = 2048;

// A group per value of a key's first two bytes, each one more than its value and 0 past the
// key's end (as the byte sort counts them).
constexpr size_t GroupCount = 257 * 257;

size_t threadsFor(size_t count)
{
    return count < ThreadsFrom ? 1 : size_t(std::clamp(QThread::idealThreadCount(), 1, 8));
}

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

size_t groupOf(const NameRanking::KeyRef& ref)
{
    const size_t first = ref.length > 0 ? quint8(ref.bytes[0]) + 1 : 0;
    const size_t second = ref.length > 1 ? quint8(ref.bytes[1]) + 1 : 0;
    return first * 257 + second;
}

// Runs `work(thread)` on `threads` threads, this one among them.
void onThreads(size_t threads, const std::function<void(size_t)>& work)
{
    std::vector<std::thread> others;
    for (size_t t = 1; t < threads; ++t)
        others.emplace_back(work, t);
    work(0);
    for (std::thread& thread : others)
        thread.join();
}

} // namespace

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
    const size_t threads = hasRepeatedEvent(events) ? 1 : threadsFor(size_t(events.size()));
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
    takeRuns(runs);
    rankAll(collators.size());
}

// Each run's names and keys get ids one after another, run by run.
void NameRanking::takeRuns(std::vector<Run>& runs)
{
    size_t total = 0;
    size_t count = 0;
    for (const Run& run : runs) {
        total += run.bytes.size();
        count += run.positions.size();
    }
    m_names.clear();
    m_names.reserve(count);
    m_keyBytes.clear();
    m_keyBytes.reserve(total);
    m_keyStarts.assign(1, 0);
    m_keyStarts.reserve(count + 1);
    m_prefixes.clear();
    m_prefixes.reserve(count);
    m_lastSort.assign(count, 0);
    for (Run& run : runs) {
        const auto base = quint32(m_names.size());
        const auto byteBase = quint32(m_keyBytes.size());
        m_keyBytes += run.bytes;
        for (const quint32 end : run.ends)
            m_keyStarts.push_back(byteBase + end);
        m_prefixes.insert(m_prefixes.end(), run.prefixes.begin(), run.prefixes.end());
        for (size_t k = 0; k < run.positions.size(); ++k)
            m_lastSort[run.positions[k]] = base + quint32(k);
        std::move(run.names.begin(), run.names.end(), std::back_inserter(m_names));
        run = Run();
    }
}

// Every key split into the groups of its first two bytes (a counting pass, then each to its
// place), the groups sorted on the threads, and the places numbered along them.
void NameRanking::rankAll(size_t threads)
{
    const auto count = quint32(m_names.size());
    std::vector<KeyRef> refs(count);
    std::vector<quint32> starts(GroupCount + 1, 0);
    for (quint32 id = 0; id < count; ++id) {
        const std::string_view k = key(id);
        refs[id] = {k.data(), quint32(k.size()), id};
        ++starts[groupOf(refs[id]) + 1];
    }
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<KeyRef> grouped(count);
    {
        std::vector<quint32> at(starts.begin(), starts.end() - 1);
        for (const KeyRef& ref : refs)
            grouped[at[groupOf(ref)]++] = ref;
    }
    // The keys of a group ending within its two bytes are all the same.
    std::atomic<size_t> nextGroup{0};
    onThreads(threads, [&](size_t) {
        for (size_t g = nextGroup++; g < GroupCount; g = nextGroup++)
            if (g % 257 != 0 && starts[g + 1] - starts[g] > 1)
                sortByBytes(grouped.data() + starts[g], starts[g + 1] - starts[g], 2);
    });
    m_byKey.resize(count);
    m_places.assign(count, 0);
    quint32 place = 0;
    for (quint32 i = 0; i < count; ++i) {
        const quint32 id = grouped[i].id;
        if (i > 0 && !equal(grouped[i - 1].id, id))
            ++place;
        m_byKey[i] = id;
        m_places[id] = place;
    }
}
