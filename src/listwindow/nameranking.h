#pragma once

// The places of the events' sort names in the name comparator's collation (the current locale,
// case insensitive): a sort by name then compares integers. A name gets its sort key once;
// names that turn up later are merged into the ranking instead of ranking everything anew.
// Only the main thread sorts; a first ranking reads the names on a few threads of its own
// (NameSettingsScope says what that asks of the events, which must not change meanwhile).

#include "model/qmaddressbookevent.h"

#include <QLocale>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct UCollator;

class NameRanking
{
public:
    NameRanking();
    ~NameRanking();
    NameRanking(const NameRanking&) = delete;
    NameRanking& operator=(const NameRanking&) = delete;

    // Each event's place, by position: equal names (as the comparator sees them) share a place,
    // and places order as the comparator orders the names.
    std::vector<quint32> places(const QMEventList& events);

    // The collation key of a name: comparing two of them as bytes (a shorter prefix first)
    // answers as the comparator does for the names. In the C locale, where the collation is
    // the code units with case folded, the key is those folded units, big-endian.
    static std::string collationKey(const QString& name, UCollator* collator);
    static void appendCollationKey(std::string& keys, const QString& name, UCollator* collator);
    static std::unique_ptr<UCollator, void (*)(UCollator*)> collatorFor(const QLocale& locale);

    // A key in the buffer, for the sort.
    struct KeyRef
    {
        const char* bytes;
        quint32 length;
        quint32 id;
    };

private:
    struct Run;
    struct Groups;

    static void sortByBytes(KeyRef* refs, size_t count, size_t depth);
    void reset(const QString& locale);
    void rankFromNothing(const QMEventList& events,
                         const QMAddressBookEvent::NameSettingsScope& settings);
    void readRun(const QMEventList& events, std::atomic<size_t>& next, UCollator* collator,
                 Run& run);
    void takeRuns(std::vector<Run>& runs, Groups& groups);
    void groupKeys(const std::vector<quint32>& idBase, std::vector<std::vector<quint32>>& counts,
                   Groups& groups) const;
    void rankGroups(Groups& groups, size_t threads);
    quint32 idOf(const QString& name);
    quint32 knownId(size_t position, const QString& name, qsizetype& shift) const;
    void rankNewNames();
    static quint64 prefixOf(std::string_view key);
    bool less(quint32 a, quint32 b) const;
    bool equal(quint32 a, quint32 b) const;
    std::string_view key(quint32 id) const;

    QString m_locale;
    std::unique_ptr<UCollator, void (*)(UCollator*)> m_collator;
    std::vector<QString> m_names;     // by id
    std::string m_keyBytes;           // the keys of all names, one after another
    std::vector<quint32> m_keyStarts; // by id, and the end of the last
    std::vector<quint64> m_prefixes;  // by id: the first bytes of the key
    std::vector<quint32> m_places;    // by id
    std::vector<quint32> m_byKey;     // the ranked ids, in the order of their keys
    std::vector<quint32> m_lastSort;  // the id of each event of the last sort, by position
};
