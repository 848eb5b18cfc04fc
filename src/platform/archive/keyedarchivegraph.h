#pragma once

// The object graph of one keyed archive while it is decoded: the object table of the parsed
// property list, references and class chains, the shared calendars and time zones, the cycle
// guard, and the first failure, which makes the whole read fail. Used by KeyedUnarchiver only.

#include "platform/coding.h"

#include <QHash>
#include <QStringList>
#include <deque>
#include <memory>
#include <plist/plist.h>
#include <vector>

namespace KeyedArchiveGraph {

struct PlistFree
{
    void operator()(void* node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

inline bool isType(plist_t node, plist_type type)
{
    return node && plist_get_node_type(node) == type;
}

inline QString stringOf(plist_t node)
{
    uint64_t length = 0;
    const char* p = plist_get_string_ptr(node, &length);
    return p ? QString::fromUtf8(p, qsizetype(length)) : QString();
}

inline bool stringEquals(plist_t node, const char* text)
{
    return isType(node, PLIST_STRING) && plist_string_val_compare(node, text) == 0;
}

// A reference: a UID node, or the {CF$UID: n} dictionary the XML form uses.
inline bool uidOf(plist_t node, quint64* uid)
{
    if (isType(node, PLIST_UID)) {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        *uid = v;
        return true;
    }
    if (isType(node, PLIST_DICT) && plist_dict_get_size(node) == 1) {
        plist_t v = plist_dict_get_item(node, "CF$UID");
        if (isType(v, PLIST_UINT)) {
            uint64_t n = 0;
            plist_get_uint_val(v, &n);
            *uid = n;
            return true;
        }
    }
    return false;
}

enum class Kind
{
    Absent,
    Nil,
    Value,
    Invalid
};

// The decoding of one archive: the object table, and what has been decoded of it.
class Graph
{
public:
    std::vector<plist_t> objects;
    QString failure;

    bool fail(const QString& why)
    {
        if (failure.isEmpty())
            failure = why;
        return false;
    }

    // What an entry of an object refers to. *target is the object for Value.
    Kind deref(plist_t entry, plist_t* target, quint64* id)
    {
        if (!entry)
            return Kind::Absent;
        if (!uidOf(entry, id)) {
            *target = entry; // stored inline
            return Kind::Value;
        }
        if (*id >= objects.size()) {
            fail(QStringLiteral("reference to object %1 out of range").arg(*id));
            return Kind::Invalid;
        }
        *target = objects[*id];
        if (*id == 0 || stringEquals(*target, "$null"))
            return Kind::Nil;
        return Kind::Value;
    }

    // The class chain of an archived object, or nothing if it has none that can be read.
    const QStringList* classChain(plist_t object)
    {
        quint64 id = 0;
        if (!isType(object, PLIST_DICT) || !uidOf(plist_dict_get_item(object, "$class"), &id))
            return nullptr;
        // Records and their dates alternate: two remembered classes serve nearly every look-up.
        for (const auto& [knownId, chain] : m_recent)
            if (chain && knownId == id)
                return chain;
        if (const auto it = m_chains.constFind(id); it != m_chains.constEnd())
            return remember(id, *it);
        if (id >= objects.size() || !isType(objects[id], PLIST_DICT))
            return nullptr;
        QStringList chain;
        plist_t classes = plist_dict_get_item(objects[id], "$classes");
        if (isType(classes, PLIST_ARRAY)) {
            const uint32_t n = plist_array_get_size(classes);
            for (uint32_t i = 0; i < n; ++i) {
                plist_t c = plist_array_get_item(classes, i);
                if (isType(c, PLIST_STRING))
                    chain.append(stringOf(c));
            }
        }
        plist_t name = plist_dict_get_item(objects[id], "$classname");
        if (isType(name, PLIST_STRING) && !chain.contains(stringOf(name)))
            chain.prepend(stringOf(name));
        if (chain.isEmpty())
            return nullptr;
        m_chainStore.push_back(chain);
        m_chains.insert(id, &m_chainStore.back());
        return remember(id, &m_chainStore.back());
    }

    bool isOfClass(plist_t object, const QString& name)
    {
        const QStringList* chain = classChain(object);
        return chain && chain->contains(name);
    }

    QString classNameOf(plist_t object)
    {
        const QStringList* chain = classChain(object);
        return chain ? chain->constFirst() : QStringLiteral("(no class)");
    }

    // Text stored plainly or as an NSString object. False (with the failure set) for another kind.
    Kind text(plist_t entry, const QString& key, QString* out)
    {
        plist_t target = nullptr;
        quint64 id = 0;
        const Kind kind = deref(entry, &target, &id);
        if (kind != Kind::Value)
            return kind;
        if (isType(target, PLIST_STRING)) {
            *out = stringOf(target);
            return Kind::Value;
        }
        if (isType(target, PLIST_DICT) && (isOfClass(target, QStringLiteral("NSString")) ||
                                           isOfClass(target, QStringLiteral("NSMutableString")))) {
            plist_t s = plist_dict_get_item(target, "NS.string");
            if (isType(s, PLIST_STRING)) {
                *out = stringOf(s);
                return Kind::Value;
            }
        }
        fail(QStringLiteral("value for key '%1' is not text").arg(key));
        return Kind::Invalid;
    }

    // Marks an object as being decoded; false when it already is, which is a cycle.
    bool enter(quint64 id)
    {
        if (m_busy.empty())
            m_busy.assign(objects.size(), 0);
        if (id >= m_busy.size())
            return fail(QStringLiteral("reference to object %1 out of range").arg(id));
        if (m_busy[id])
            return fail(QStringLiteral("object %1 refers to itself").arg(id));
        m_busy[id] = 1;
        return true;
    }
    void leave(quint64 id)
    {
        if (id < m_busy.size())
            m_busy[id] = 0;
    }

    std::optional<std::optional<QTimeZone>> timeZone(plist_t entry, const QString& key);
    std::optional<std::optional<Calendar>> calendar(plist_t entry);
    std::optional<DateComponents> dateComponents(plist_t object, quint64 id);

private:
    const QStringList* remember(quint64 id, const QStringList* chain)
    {
        m_recent[m_nextRecent] = {id, chain};
        m_nextRecent = (m_nextRecent + 1) % 2;
        return chain;
    }

    // A deque keeps its elements in place as it grows, so the pointers to them stay valid.
    std::deque<QStringList> m_chainStore;
    QHash<quint64, const QStringList*> m_chains;
    std::pair<quint64, const QStringList*> m_recent[2] = {{0, nullptr}, {0, nullptr}};
    int m_nextRecent = 0;
    QHash<quint64, std::optional<QTimeZone>> m_timeZones;
    QHash<quint64, Calendar> m_calendars;
    std::vector<quint8> m_busy;
};

// The decoder handed to the caller's build function for one archived object.
class ObjectDecoder final : public KeyedDecoder
{
public:
    ObjectDecoder(Graph& graph, plist_t object) : m_graph(graph), m_object(object) {}

    bool containsValueForKey(const QString& key) const override { return item(key) != nullptr; }

    std::optional<QString> decodeStringForKey(const QString& key) override
    {
        QString value;
        if (m_graph.text(item(key), key, &value) == Kind::Value)
            return value;
        return std::nullopt;
    }

    bool decodeBoolForKey(const QString& key) override
    {
        plist_t v = item(key);
        if (!v)
            return false;
        if (isType(v, PLIST_BOOLEAN)) {
            uint8_t b = 0;
            plist_get_bool_val(v, &b);
            return b != 0;
        }
        if (isType(v, PLIST_UINT)) {
            uint64_t n = 0;
            plist_get_uint_val(v, &n);
            return n != 0;
        }
        m_graph.fail(QStringLiteral("value for key '%1' is not a boolean").arg(key));
        return false;
    }

    std::optional<DateComponents> decodeDateComponentsForKey(const QString& key) override
    {
        plist_t target = nullptr;
        quint64 id = 0;
        const Kind kind = m_graph.deref(item(key), &target, &id);
        if (kind != Kind::Value)
            return std::nullopt;
        if (!m_graph.isOfClass(target, QStringLiteral("NSDateComponents"))) {
            m_graph.fail(QStringLiteral("value for key '%1' is not date components").arg(key));
            return std::nullopt;
        }
        return m_graph.dateComponents(target, id);
    }

private:
    // Keys are short ASCII texts; converting them on the stack saves an allocation per entry.
    plist_t item(const QString& key) const
    {
        char ascii[64];
        if (key.size() < qsizetype(sizeof ascii)) {
            qsizetype i = 0;
            for (; i < key.size(); ++i) {
                const char16_t c = key.at(i).unicode();
                if (c == 0 || c >= 0x80)
                    break;
                ascii[i] = char(c);
            }
            if (i == key.size()) {
                ascii[i] = '\0';
                return plist_dict_get_item(m_object, ascii);
            }
        }
        return plist_dict_get_item(m_object, key.toUtf8().constData());
    }

    Graph& m_graph;
    plist_t m_object;
};

} // namespace KeyedArchiveGraph
