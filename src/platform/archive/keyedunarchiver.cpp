/*
 * Turns a property list written by NSKeyedArchiver into objects; the root is either one object of
 * the expected class or an NSArray of them. decodeRoot checks the bytes before it parses them,
 * gathers the $objects table in a Graph, follows the root reference from $top and hands each
 * object to the caller's build function through an ObjectDecoder. An object referenced twice is
 * built once, and Root names objects by the order of their builds. The first failure ends the
 * whole read through fail(), which puts the reason in error.
 */
#include "platform/archive/keyedunarchiver.h"

#include "platform/archive/keyedarchivegraph.h"
#include "platform/archive/plistcheck.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <plist/plist.h>

namespace {

using namespace KeyedArchiveGraph;

std::optional<KeyedUnarchiver::Root> fail(QMError* error, const QString& detail)
{
    setError(error, QMError::readCorrupt(detail));
    return std::nullopt;
}

// The elements of an archived NSArray: "NS.objects", or the older "NS.object.0", "NS.object.1"…
std::optional<std::vector<plist_t>> arrayElements(plist_t array)
{
    // The elements are borrowed pointers into the parsed tree and are valid only as long as that
    // tree is.
    std::vector<plist_t> elements;
    plist_t list = plist_dict_get_item(array, "NS.objects");
    if (list) {
        if (!isType(list, PLIST_ARRAY))
            return std::nullopt;
        elements.reserve(plist_array_get_size(list));
        plist_array_iter it = nullptr;
        plist_array_new_iter(list, &it);
        plist_t item = nullptr;
        for (plist_array_next_item(list, it, &item); item; plist_array_next_item(list, it, &item))
            elements.push_back(item);
        // libplist allocates the iterator and leaves freeing it to the caller.
        free(it);
        return elements;
    }
    // The older form stores no count, so keys are tried from 0 up to the first gap: with numbers
    // 0, 1 and 3 present, two elements come back. No such key at all gives an empty array, not a
    // malformed one.
    for (quint64 i = 0;; ++i) {
        const QByteArray key = QByteArrayLiteral("NS.object.") + QByteArray::number(i);
        plist_t item = plist_dict_get_item(array, key.constData());
        if (!item)
            break;
        elements.push_back(item);
    }
    return elements;
}

} // namespace

std::optional<KeyedUnarchiver::Root> KeyedUnarchiver::decodeRoot(const QByteArray& data,
                                                                 const QString& className,
                                                                 const BuildObject& build,
                                                                 QMError* error)
{
    QString unsafe;
    // plist_from_memory takes a 32-bit length. Without the upper bound the cast below would cut
    // the size: 2^32 + 10 bytes would be parsed as 10.
    if (data.isEmpty() || data.size() > qsizetype(UINT32_MAX))
        return fail(error, QStringLiteral("not a property list"));
    if (!PlistCheck::isSafeToParse(data, &unsafe))
        return fail(error, unsafe);
    plist_t parsed = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &parsed);
    // Declared before graph, so destroyed after it: graph keeps bare pointers into this tree.
    const PlistPtr tree(parsed);
    if (!parsed)
        return fail(error, QStringLiteral("not a property list"));

    if (!isType(parsed, PLIST_DICT) ||
        !stringEquals(plist_dict_get_item(parsed, "$archiver"), "NSKeyedArchiver"))
        return fail(error, QStringLiteral("not a keyed archive"));
    plist_t objects = plist_dict_get_item(parsed, "$objects");
    plist_t top = plist_dict_get_item(parsed, "$top");
    if (!isType(objects, PLIST_ARRAY) || !isType(top, PLIST_DICT))
        return fail(error, QStringLiteral("keyed archive without $objects or $top"));

    // References in a keyed archive are positions in $objects, so the table must keep the order of
    // the file.
    Graph graph;
    graph.objects.reserve(plist_array_get_size(objects));
    {
        // Iterating is linear; indexing a parsed array is not.
        plist_array_iter it = nullptr;
        plist_array_new_iter(objects, &it);
        plist_t item = nullptr;
        for (plist_array_next_item(objects, it, &item); item;
             plist_array_next_item(objects, it, &item))
            graph.objects.push_back(item);
        free(it);
    }

    plist_t rootNode = nullptr;
    quint64 rootId = 0;
    const Kind rootKind = graph.deref(plist_dict_get_item(top, "root"), &rootNode, &rootId);
    if (rootKind == Kind::Invalid)
        return fail(error, graph.failure);
    if (rootKind != Kind::Value || !isType(rootNode, PLIST_DICT))
        return fail(error, QStringLiteral("keyed archive without a root object"));

    // The build that made each object, by its number; -1 before it is built.
    std::vector<qsizetype> built(graph.objects.size(), -1);
    qsizetype builds = 0;
    // Gives the build number of an object and calls build only when the object has none yet. What
    // build returns is not looked at; a failed decode shows as text in graph.failure, so that is
    // tested after each build, and callers report it when the result is empty.
    auto buildAt = [&](plist_t object, quint64 id) -> std::optional<qsizetype> {
        if (id < built.size() && built[id] >= 0)
            return built[id];
        if (!graph.enter(id))
            return std::nullopt;
        ObjectDecoder decoder(graph, object);
        build(decoder);
        graph.leave(id);
        if (!graph.failure.isEmpty())
            return std::nullopt;
        // Remembered only after a build without failure. The number returned is the count before
        // this build, so the first object gets 0.
        if (id < built.size())
            built[id] = builds;
        return builds++;
    };

    Root root;
    if (graph.isOfClass(rootNode, QStringLiteral("NSArray"))) {
        root.isList = true;
        // The list stays entered while its elements are built.
        if (!graph.enter(rootId))
            return fail(error, graph.failure);
        const auto elements = arrayElements(rootNode);
        if (!elements)
            return fail(error, QStringLiteral("malformed NS.objects"));
        root.items.reserve(elements->size());
        for (plist_t entry : *elements) {
            plist_t object = nullptr;
            quint64 id = 0;
            const Kind kind = graph.deref(entry, &object, &id);
            if (kind == Kind::Invalid)
                return fail(error, graph.failure);
            if (kind != Kind::Value || !uidOf(entry, &id))
                return fail(error, QStringLiteral("array element is not an object"));
            // Checked before build sees the object; one element of another class fails the whole
            // list instead of being skipped.
            if (!graph.isOfClass(object, className))
                return fail(error, QStringLiteral("value of class '%1' in the list is not allowed")
                                       .arg(graph.classNameOf(object)));
            const auto index = buildAt(object, id);
            if (!index)
                return fail(error, graph.failure);
            root.items.push_back(*index);
        }
    } else if (graph.isOfClass(rootNode, className)) {
        const auto index = buildAt(rootNode, rootId);
        if (!index)
            return fail(error, graph.failure);
        root.items.push_back(*index);
    } else {
        return fail(error, QStringLiteral("root object of class '%1' is not allowed")
                               .arg(graph.classNameOf(rootNode)));
    }
    // Large blocks freed after libplist's many small ones make the allocator sweep all of
    // those; so whatever large is not handed back goes before the tree does.
    bool inOrder = qsizetype(root.items.size()) == builds;
    for (size_t i = 0; inOrder && i < root.items.size(); ++i)
        inOrder = root.items[i] == qsizetype(i);
    if (inOrder) {
        root.builtInOrder = true;
        // Swapping with a temporary frees the memory here, while clear() would keep the capacity.
        std::vector<qsizetype>().swap(root.items);
    }
    return root;
}
