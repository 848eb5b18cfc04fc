#include "listwindow/nameranking.h"

#include "model/qmaddressbookevent.h"

#include <QLocale>
#include <algorithm>
#include <iterator>
#include <optional>
#include <unicode/ucol.h>

// The keys are made as QCollator makes its own (the same collator settings, so the same
// answers), but into one flat buffer: a sort then compares bytes in place instead of calling
// into the collation or following a pointer per key. tst_sortkeys holds the order to the
// comparator's in several locales.

namespace {

void closeCollator(UCollator* collator)
{
    if (collator)
        ucol_close(collator);
}

} // namespace

NameRanking::NameRanking() : m_collator(nullptr, closeCollator) {}

NameRanking::~NameRanking() = default;

std::unique_ptr<UCollator, void (*)(UCollator*)> NameRanking::collatorFor(const QLocale& locale)
{
    std::unique_ptr<UCollator, void (*)(UCollator*)> collator(nullptr, closeCollator);
    // The C locale has no collation: the comparator compares the text with case folded.
    if (locale.language() == QLocale::C)
        return collator;
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name = locale.bcp47Name().toLatin1().replace('-', '_');
    collator.reset(ucol_open(name.constData(), &status));
    if (U_FAILURE(status)) {
        // The comparator falls back to the folded text too.
        collator.reset();
        return collator;
    }
    ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    return collator;
}

std::string NameRanking::collationKey(const QString& name, UCollator* collator)
{
    std::string key;
    appendCollationKey(key, name, collator);
    return key;
}

void NameRanking::appendCollationKey(std::string& keys, const QString& name, UCollator* collator)
{
    const size_t start = keys.size();
    if (!collator) {
        // Unit by unit, as the case-insensitive comparison of the text folds: a low surrogate
        // after a high one stands for the folded pair's low half.
        keys.reserve(start + size_t(2 * name.size()));
        char16_t last = 0;
        for (const QChar c : name) {
            const char16_t unit = c.unicode();
            char32_t code = unit;
            if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last))
                code = QChar::surrogateToUcs4(last, unit);
            last = unit;
            const char32_t folded = QChar::toCaseFolded(code);
            const char16_t out =
                QChar::requiresSurrogates(code) ? QChar::lowSurrogate(folded) : char16_t(folded);
            keys.push_back(char(out >> 8));
            keys.push_back(char(out & 0xff));
        }
        return;
    }
    const auto* text = reinterpret_cast<const UChar*>(name.constData());
    const auto length = int32_t(name.size());
    const auto room = [&] { return int32_t(keys.size() - start); };
    const auto at = [&] { return reinterpret_cast<uint8_t*>(keys.data() + start); };
    keys.resize(start + size_t(3 * name.size() + 16));
    int32_t needed = ucol_getSortKey(collator, text, length, at(), room());
    if (needed > room()) {
        keys.resize(start + size_t(needed));
        needed = ucol_getSortKey(collator, text, length, at(), room());
    }
    // Without the terminating zero: the keys hold no other, so bytes and length compare.
    keys.resize(start + size_t(std::max(needed - 1, 0)));
}

void NameRanking::reset(const QString& locale)
{
    m_locale = locale;
    m_collator = collatorFor(QLocale());
    m_names.clear();
    m_keyBytes.clear();
    m_keyStarts.assign(1, 0);
    m_prefixes.clear();
    m_places.clear();
    m_byKey.clear();
    m_lastSort.clear();
}

std::string_view NameRanking::key(quint32 id) const
{
    return std::string_view(m_keyBytes)
        .substr(m_keyStarts[id], m_keyStarts[id + 1] - m_keyStarts[id]);
}

// A name the ranking does not hold by that event: one with an equal key shares its place (no
// new place is needed, whatever the text); any other becomes a new name to rank.
quint32 NameRanking::idOf(const QString& name)
{
    const auto fresh = quint32(m_names.size());
    appendCollationKey(m_keyBytes, name, m_collator.get());
    m_keyStarts.push_back(quint32(m_keyBytes.size()));
    const std::string_view wanted = key(fresh);
    const auto found =
        std::lower_bound(m_byKey.begin(), m_byKey.end(), wanted,
                         [this](quint32 id, std::string_view k) { return key(id) < k; });
    if (found != m_byKey.end() && key(*found) == wanted) {
        m_keyBytes.resize(m_keyStarts[fresh]);
        m_keyStarts.pop_back();
        return *found;
    }
    m_names.push_back(name);
    m_prefixes.push_back(prefixOf(wanted));
    return fresh;
}

// Most keys differ in their first bytes: those, read as one number, decide most comparisons
// without a look at the keys themselves.
quint64 NameRanking::prefixOf(std::string_view key)
{
    quint64 prefix = 0;
    for (size_t i = 0; i < 8; ++i)
        prefix = prefix << 8 | (i < key.size() ? quint8(key[i]) : 0);
    return prefix;
}

bool NameRanking::less(quint32 a, quint32 b) const
{
    return m_prefixes[a] != m_prefixes[b] ? m_prefixes[a] < m_prefixes[b] : key(a) < key(b);
}

bool NameRanking::equal(quint32 a, quint32 b) const
{
    return m_prefixes[a] == m_prefixes[b] && key(a) == key(b);
}

namespace {

// The byte of a key at a depth, one more than its value; 0 past its end, so that a key sorts
// before any it is the beginning of.
int byteAt(const NameRanking::KeyRef& ref, size_t depth)
{
    return depth < ref.length ? quint8(ref.bytes[depth]) + 1 : 0;
}

std::string_view tail(const NameRanking::KeyRef& ref, size_t depth)
{
    return std::string_view(ref.bytes + depth, ref.length - depth);
}

} // namespace

// Keys sorted byte by byte, each step splitting them into those below, at and above one byte:
// many names share their beginning (the same first name) or are the same altogether, which a
// comparison of whole keys would read again and again. The keys agree up to `depth`.
void NameRanking::sortByBytes(KeyRef* refs, size_t count, size_t depth)
{
    while (count > 1) {
        if (count < 12) {
            for (size_t i = 1; i < count; ++i) {
                for (size_t j = i; j > 0 && tail(refs[j], depth) < tail(refs[j - 1], depth); --j)
                    std::swap(refs[j], refs[j - 1]);
            }
            return;
        }
        const int a = byteAt(refs[0], depth);
        const int b = byteAt(refs[count / 2], depth);
        const int c = byteAt(refs[count - 1], depth);
        const int pivot = std::max(std::min(a, b), std::min(std::max(a, b), c));
        size_t below = 0;
        size_t at = 0;
        size_t above = count;
        while (at < above) {
            const int v = byteAt(refs[at], depth);
            if (v < pivot)
                std::swap(refs[below++], refs[at++]);
            else if (v > pivot)
                std::swap(refs[at], refs[--above]);
            else
                ++at;
        }
        sortByBytes(refs, below, depth);
        sortByBytes(refs + above, count - above, depth);
        if (pivot == 0)
            return; // the keys at the pivot all ended here: they are equal
        refs += below;
        count = above - below;
        ++depth;
    }
}

// The new names are sorted among themselves and merged into the ranked ones; then places are
// numbered afresh along the merged order.
void NameRanking::rankNewNames()
{
    const auto first = quint32(m_byKey.size());
    const auto count = quint32(m_names.size());
    std::vector<KeyRef> refs;
    refs.reserve(count - first);
    for (quint32 id = first; id < count; ++id)
        refs.push_back(
            {m_keyBytes.data() + m_keyStarts[id], m_keyStarts[id + 1] - m_keyStarts[id], id});
    sortByBytes(refs.data(), refs.size(), 0);
    std::vector<quint32> fresh;
    fresh.reserve(refs.size());
    for (const KeyRef& ref : refs)
        fresh.push_back(ref.id);
    std::vector<quint32> merged;
    merged.reserve(count);
    auto ranked = m_byKey.cbegin();
    for (const quint32 id : fresh) {
        for (; ranked != m_byKey.cend() && !less(id, *ranked); ++ranked)
            merged.push_back(*ranked);
        merged.push_back(id);
    }
    merged.insert(merged.end(), ranked, m_byKey.cend());
    m_byKey = std::move(merged);
    // Two names ranked before are equal when their places were: only a new name's neighbours
    // need their keys compared.
    m_places.resize(count);
    quint32 place = 0;
    std::optional<quint32> previousOld;
    for (size_t i = 0; i < m_byKey.size(); ++i) {
        const quint32 id = m_byKey[i];
        const std::optional<quint32> old =
            id < first ? std::optional<quint32>(m_places[id]) : std::nullopt;
        if (i > 0 && !(old && previousOld ? *old == *previousOld : equal(m_byKey[i - 1], id)))
            ++place;
        previousOld = old;
        m_places[id] = place;
    }
}

// The id the last sort gave the event at `position`, or at the next or previous position
// once an event came or went before it; none (the count of names) if its name changed.
quint32 NameRanking::knownId(size_t position, const QString& name, qsizetype& shift) const
{
    for (const qsizetype step : {qsizetype(0), qsizetype(-1), qsizetype(1)}) {
        const qsizetype at = qsizetype(position) + shift + step;
        if (at < 0 || size_t(at) >= m_lastSort.size())
            continue;
        const QString& known = m_names[m_lastSort[size_t(at)]];
        if (known.size() == name.size() &&
            (known.constData() == name.constData() || known == name)) {
            shift += step;
            return m_lastSort[size_t(at)];
        }
    }
    return quint32(m_names.size());
}

std::vector<quint32> NameRanking::places(const QMEventList& events)
{
    const QString locale = QLocale().name();
    // Names that are gone are dropped once they could make up half of the ranking.
    if (locale != m_locale || m_keyStarts.empty() ||
        m_names.size() > size_t(2 * events.size() + 1000))
        reset(locale);
    // The settings the names depend on, read once for all events (those of their store), before
    // any thread names them.
    const QMAddressBookEvent::NameSettingsScope nameSettings(
        events.isEmpty() ? EventSettings{}
                         : EventSettings{events.first()->useNickname(), events.first()->februarian()});
    if (m_byKey.empty()) {
        rankFromNothing(events, nameSettings);
        std::vector<quint32> places(m_lastSort.size());
        for (size_t i = 0; i < places.size(); ++i)
            places[i] = m_places[m_lastSort[i]];
        return places;
    }
    m_names.reserve(m_names.size() + size_t(events.size()));
    std::vector<quint32> ids(size_t(events.size()));
    qsizetype shift = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        const QString name = events[qsizetype(i)]->sortName();
        // The list sorted next is mostly the one sorted last, and names kept by their events
        // are shared with the ranking: most checks compare no text.
        ids[i] = knownId(i, name, shift);
        if (ids[i] == m_names.size())
            ids[i] = idOf(name);
    }
    if (m_names.size() > m_byKey.size())
        rankNewNames();
    std::vector<quint32> places(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        places[i] = m_places[ids[i]];
    m_lastSort = std::move(ids);
    return places;
}
