/*
 * Turns the bytes of a keyed archive into built objects and reports which build made each list
 * element. The data passes a size and structure check first, then is opened either by the binary
 * reader or by libplist, and both kinds of tree go through the same template, decodeParsed. That
 * function keeps the object table, the work budget and the failure text in one Graph, and calls
 * the caller's build function while it walks the root. A failure can therefore come after some
 * objects have been built, so the caller has to discard those when no root is returned.
 */
#include "formats/archive/keyedunarchiver.h"

#include "formats/archive/binaryplistreader.h"
#include "formats/archive/keyedarchivegraph.h"
#include "formats/archive/plistcheck.h"

#include <memory>
#include <new>
#include <plist/plist.h>

namespace {

using namespace KeyedArchiveGraph;

// Gives back an empty result so that a caller can set the error and return in one statement;
// checked uses it for the error alone.
std::optional<KeyedUnarchiver::Root> fail(QMError* error, const QString& detail)
{
    setError(error, QMError::readCorrupt(detail));
    return std::nullopt;
}

// The elements of an archived NSArray: "NS.objects", or the older "NS.object.0", "NS.object.1"…
template <class A>
std::optional<std::vector<typename A::Node>> arrayElements(const Graph<A>& graph,
                                                           typename A::Node array)
{
    std::vector<typename A::Node> elements;
    const auto list = graph.a.dictItem(array, "NS.objects");
    // The presence of "NS.objects" decides the form: if it is there but is not an array, the
    // archive is refused and the older keys are not tried.
    if (list != A::Null) {
        if (!graph.isType(list, PlistNodeType::Array))
            return std::nullopt;
        graph.a.arrayItems(list, &elements);
        return elements;
    }
    // The dictionary is indexed once: looking each key up would search it once per element.
    const quint64 size = graph.a.dictSize(array);
    // An unbroken run from 0 cannot have more elements than the dictionary has entries, so larger
    // numbers can be ignored. With four entries "$class", "NS.object.0", "NS.object.1" and
    // "NS.object.3", slots 0, 1 and 3 are filled, the last loop stops at the empty slot 2, and two
    // elements are returned.
    std::vector<typename A::Node> byIndex(size, A::Null);
    static constexpr QByteArrayView Prefix("NS.object.");
    graph.a.dictEntries(array, [&](QByteArrayView key, typename A::Node value) {
        if (!key.startsWith(Prefix))
            return;
        const QByteArrayView digits = key.sliced(Prefix.size());
        // Only the numbers as written for the look-ups: "0", "1", … (no sign, no leading 0).
        if (digits.isEmpty() || digits.size() > 19 || (digits.size() > 1 && digits[0] == '0'))
            return;
        // Cannot overflow: at most 19 digits get here, and nineteen nines are still below 2^64.
        quint64 i = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9')
                return;
            i = i * 10 + quint64(c - '0');
        }
        // The first entry of a key is the one a look-up finds.
        if (i < size && byIndex[i] == A::Null)
            byIndex[i] = value;
    });
    for (quint64 i = 0; i < size && byIndex[i] != A::Null; ++i)
        elements.push_back(byIndex[i]);
    return elements;
}

template <class A>
std::optional<KeyedUnarchiver::Root>
decodeParsed(const A& access, typename A::Node parsed, qsizetype dataSize, const QString& className,
             const KeyedUnarchiver::BuildObject& build, QMError* error)
{
    using Node = typename A::Node;
    Graph<A> graph(access);
    // The allowance grows with the input, and buildAt asks for 8 units of it before each new
    // build.
    graph.budget = quint64(dataSize) + 4096;
    if (!graph.isType(parsed, PlistNodeType::Dict) ||
        !graph.stringEquals(access.dictItem(parsed, "$archiver"), "NSKeyedArchiver"))
        return fail(error, QStringLiteral("not a keyed archive"));
    const Node objects = access.dictItem(parsed, "$objects");
    const Node top = access.dictItem(parsed, "$top");
    if (!graph.isType(objects, PlistNodeType::Array) || !graph.isType(top, PlistNodeType::Dict))
        return fail(error, QStringLiteral("keyed archive without $objects or $top"));
    access.arrayItems(objects, &graph.objects);

    Node rootNode = A::Null;
    quint64 rootId = 0;
    const Kind rootKind = graph.deref(access.dictItem(top, "root"), &rootNode, &rootId);
    // Only an Invalid result brings its own text in graph.failure; the other unwanted kinds get
    // one here.
    if (rootKind == Kind::Invalid)
        return fail(error, graph.failure);
    if (rootKind != Kind::Value || !graph.isType(rootNode, PlistNodeType::Dict))
        return fail(error, QStringLiteral("keyed archive without a root object"));

    // The build that made each object, by its number; Unbuilt before it is built. Four bytes
    // are enough (an object takes at least one byte of data under four gigabytes) and touch
    // half the fresh pages.
    constexpr quint32 Unbuilt = ~quint32(0);
    std::vector<quint32> built(graph.objects.size(), Unbuilt);
    qsizetype builds = 0;
    // Returns the number of the build that made the object, building it only on first sight. A
    // list that refers to objects 5, 7 and 5 runs two builds and yields 0, 1, 0. On an empty
    // result the reason is in graph.failure, which the callers pass on.
    auto buildAt = [&](Node object, quint64 id) -> std::optional<qsizetype> {
        if (id < built.size() && built[id] != Unbuilt)
            return qsizetype(built[id]);
        if (!graph.spend(8) || !graph.enter(id))
            return std::nullopt;
        ObjectDecoder<A> decoder(graph, object);
        build(decoder);
        graph.leave(id);
        // The build function returns nothing, so a failed read inside it shows only here; the
        // object is then not recorded as built.
        if (!graph.failure.isEmpty())
            return std::nullopt;
        if (id < built.size())
            built[id] = quint32(builds);
        return builds++;
    };

    KeyedUnarchiver::Root root;
    if (graph.isOfClass(rootNode, QStringLiteral("NSArray"))) {
        root.isList = true;
        // The list stays entered while its elements are built, because they lie inside it. Nothing
        // leaves it again, as the graph ends with this function.
        if (!graph.enter(rootId))
            return fail(error, graph.failure);
        const auto elements = arrayElements(graph, rootNode);
        if (!elements)
            return fail(error, QStringLiteral("malformed NS.objects"));
        root.items.reserve(elements->size());
        for (const Node entry : *elements) {
            Node object = A::Null;
            quint64 id = 0;
            const Kind kind = graph.deref(entry, &object, &id);
            if (kind == Kind::Invalid)
                return fail(error, graph.failure);
            // The element must itself be a reference, since the id taken from it is what buildAt
            // uses to recognise a repeated object.
            if (kind != Kind::Value || !graph.uidOf(entry, &id))
                return fail(error, QStringLiteral("array element is not an object"));
            // Tested before buildAt, so that the build function is not started on an element of
            // another class.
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
    // Large blocks freed after many small ones make the allocator sweep all of those; so
    // whatever large is not handed back goes before the rest does.
    bool inOrder = qsizetype(root.items.size()) == builds;
    for (size_t i = 0; inOrder && i < root.items.size(); ++i)
        inOrder = root.items[i] == qsizetype(i);
    if (inOrder) {
        root.builtInOrder = true;
        // Swapping with an empty vector gives the memory back at once, where clear() would keep
        // the capacity.
        std::vector<qsizetype>().swap(root.items);
    }
    return root;
}

struct PlistFree
{
    void operator()(void* node) const { plist_free(node); }
};

bool checked(const QByteArray& data, QMError* error)
{
    QString unsafe;
    // libplist takes a 32-bit length. The limit holds for the binary reader too, so that both ways
    // refuse the same data.
    if (data.isEmpty() || data.size() > qsizetype(UINT32_MAX)) {
        fail(error, QStringLiteral("not a property list"));
        return false;
    }
    if (!PlistCheck::isSafeToParse(data, &unsafe)) {
        fail(error, unsafe);
        return false;
    }
    return true;
}

} // namespace

std::optional<KeyedUnarchiver::Root> KeyedUnarchiver::decodeRoot(const QByteArray& data,
                                                                 const QString& className,
                                                                 const BuildObject& build,
                                                                 QMError* error)
{
    // Branches off before the check because the other function makes it itself.
    if (!data.startsWith("bplist00"))
        return decodeRootThroughLibplist(data, className, build, error);
    if (!checked(data, error))
        return std::nullopt;
    BinaryPlistReader reader;
    if (!reader.open(data))
        return fail(error, QStringLiteral("not a property list"));
    // Running out of memory here, in the build function as well, becomes a read error; other
    // exceptions from that function reach the caller.
    try {
        return decodeParsed(reader, reader.top(), data.size(), className, build, error);
    } catch (const std::bad_alloc&) {
        return fail(error, QStringLiteral("there is not enough memory to read it"));
    }
}

std::optional<KeyedUnarchiver::Root>
KeyedUnarchiver::decodeRootThroughLibplist(const QByteArray& data, const QString& className,
                                           const BuildObject& build, QMError* error)
{
    if (!checked(data, error))
        return std::nullopt;
    plist_t parsed = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &parsed);
    // Owns the tree before the null test, so each later return frees it; a null pointer is not
    // passed to the deleter.
    const std::unique_ptr<void, PlistFree> tree(parsed);
    if (!parsed)
        return fail(error, QStringLiteral("not a property list"));
    try {
        return decodeParsed(LibplistAccess(), parsed, data.size(), className, build, error);
    } catch (const std::bad_alloc&) {
        return fail(error, QStringLiteral("there is not enough memory to read it"));
    }
}
