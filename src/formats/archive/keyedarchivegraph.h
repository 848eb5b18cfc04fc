#pragma once

// The object graph of one keyed archive while it is decoded: the object table of the property
// list, references and class chains, the shared calendars and time zones, the cycle guard, and
// the first failure, which makes the whole read fail. One implementation over either access to
// a property list (plistaccess.h), so that both forms read alike. Used by KeyedUnarchiver only.

#include "formats/archive/plistaccess.h"
#include "platform/coding.h"

#include <QHash>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

namespace KeyedArchiveGraph {

enum class Kind
{
    Absent,
    Nil,
    Value,
    Invalid
};

// The decoding of one archive: the object table, and what has been decoded of it.
template <class A> class Graph
{
public:
    using Node = typename A::Node;

    explicit Graph(const A& access) : a(access) {}

    const A& a;
    std::vector<Node> objects;
    QString failure;
    // What the objects built may copy out of the archive, in bytes of its texts (an object
    // built costs a few as well): a text or a record reached through many references is
    // copied each time, so that a small file could fill the memory. Each record of a real
    // file copies its own bytes, so that the file's size (and a margin) bounds it.
    quint64 budget = ~quint64(0);

    bool spend(quint64 bytes)
    {
        m_spent += bytes;
        if (m_spent <= budget)
            return true;
        return fail(QStringLiteral("its objects copy more than %1 bytes (the same ones reached "
                                   "over and over)")
                        .arg(budget));
    }

    bool isType(Node node, PlistNodeType type) const { return a.type(node) == type; }
    bool stringEquals(Node node, const char* text) const
    {
        return isType(node, PlistNodeType::String) && a.stringEquals(node, text);
    }

    // A reference: a UID node, or the {CF$UID: n} dictionary the XML form uses.
    bool uidOf(Node node, quint64* uid) const
    {
        switch (a.type(node)) {
        case PlistNodeType::Uid:
            *uid = a.uid(node);
            return true;
        case PlistNodeType::Dict:
            if (a.dictSize(node) == 1) {
                const Node v = a.dictItem(node, "CF$UID");
                if (isType(v, PlistNodeType::Integer)) {
                    *uid = a.integer(v);
                    return true;
                }
            }
            return false;
        default:
            return false;
        }
    }

    bool fail(const QString& why)
    {
        if (failure.isEmpty())
            failure = why;
        return false;
    }

    // What an entry of an object refers to. *target is the object for Value.
    Kind deref(Node entry, Node* target, quint64* id)
    {
        if (entry == A::Null)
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
    const QStringList* classChain(Node object);

    bool isOfClass(Node object, const QString& name)
    {
        const QStringList* chain = classChain(object);
        return chain && chain->contains(name);
    }

    QString classNameOf(Node object)
    {
        const QStringList* chain = classChain(object);
        return chain ? chain->constFirst() : QStringLiteral("(no class)");
    }

    // Text stored plainly or as an NSString object. Invalid (with the failure set) for another
    // kind.
    Kind text(Node entry, const QString& key, QString* out);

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

    std::optional<std::optional<QTimeZone>> timeZone(Node entry, const QString& key);
    std::optional<std::optional<Calendar>> calendar(Node entry);
    std::optional<DateComponents> dateComponents(Node object, quint64 id);

private:
    const QStringList* remember(quint64 id, const QStringList* chain)
    {
        m_recent[m_nextRecent] = {id, chain};
        m_nextRecent = (m_nextRecent + 1) % 2;
        return chain;
    }
    QString plainText(Node node);

    // A deque keeps its elements in place as it grows, so the pointers to them stay valid.
    std::deque<QStringList> m_chainStore;
    QHash<quint64, const QStringList*> m_chains;
    std::pair<quint64, const QStringList*> m_recent[2] = {{0, nullptr}, {0, nullptr}};
    int m_nextRecent = 0;
    QHash<quint64, std::optional<QTimeZone>> m_timeZones;
    QHash<quint64, Calendar> m_calendars;
    // The calendar and zone of the last date read, by their references: nearly every date of
    // a list shares them, and copying one finished pair is cheaper than looking both up.
    struct Shared
    {
        quint64 calendar, zone;
        DateComponents date;
    };
    std::optional<Shared> m_lastShared;
    // Long texts by their node: one referenced by many records is copied once, not each time.
    QHash<Node, QString> m_longTexts;
    std::vector<quint8> m_busy;
    quint64 m_spent = 0;
};

// The decoder handed to the caller's build function for one archived object.
template <class A> class ObjectDecoder final : public KeyedDecoder
{
public:
    using Node = typename A::Node;

    ObjectDecoder(Graph<A>& graph, Node object) : m_graph(graph), m_object(object) {}

    bool containsValueForKey(const QString& key) const override { return item(key) != A::Null; }

    std::optional<QString> decodeStringForKey(const QString& key) override
    {
        QString value;
        if (m_graph.text(item(key), key, &value) == Kind::Value)
            return value;
        return std::nullopt;
    }

    bool decodeBoolForKey(const QString& key) override
    {
        const Node v = item(key);
        if (v == A::Null)
            return false;
        switch (m_graph.a.type(v)) {
        case PlistNodeType::Boolean:
            return m_graph.a.boolean(v);
        case PlistNodeType::Integer:
            return m_graph.a.integer(v) != 0;
        default:
            m_graph.fail(QStringLiteral("value for key '%1' is not a boolean").arg(key));
            return false;
        }
    }

    std::optional<DateComponents> decodeDateComponentsForKey(const QString& key) override
    {
        Node target = A::Null;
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
    Node item(const QString& key) const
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
                return m_graph.a.dictItem(m_object, ascii, size_t(i));
            }
        }
        return m_graph.a.dictItem(m_object, key.toUtf8().constData());
    }

    Graph<A>& m_graph;
    Node m_object;
};

} // namespace KeyedArchiveGraph
