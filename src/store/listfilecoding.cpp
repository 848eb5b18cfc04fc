#include "store/listfilecoding.h"

#include "formats/archive/keyedarchiver.h"
#include "formats/archive/keyedunarchiver.h"
#include "formats/archive/typedstream.h"

#include <QHash>
#include <new>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
const QString BirthdayClass = QStringLiteral("Birthday");
std::optional<ListFileCoding::Decoded> decodeOlderFormUnguarded(const QByteArray& data,
                                                                QString* reason);
} // namespace

std::optional<ListFileCoding::Decoded> ListFileCoding::decodeKeyed(const QByteArray& data,
                                                                   QMError* error)
{
    BirthdayList built;
    // Running out of memory while the birthdays are built is caught inside: a damaged file.
    const auto root = KeyedUnarchiver::decodeRoot(
        data, BirthdayClass,
        [&](KeyedDecoder& decoder) { built.append(Birthday::initWithCoder(decoder)); }, error);
#ifdef __GLIBC__
    // libplist's tree of a large XML list is many times the records it held and is freed now;
    // give its pages back, so that what is read next (the address book) does not pile on top.
    // The binary form is read without one.
    if (!data.startsWith("bplist00"))
        malloc_trim(0);
#endif
    if (!root)
        return std::nullopt;
    Decoded decoded;
    decoded.rootIsList = root->isList;
    if (!root->isList)
        return decoded;
    if (root->builtInOrder) {
        decoded.birthdays = std::move(built);
        return decoded;
    }
    decoded.birthdays.reserve(qsizetype(root->items.size()));
    for (const qsizetype index : root->items)
        decoded.birthdays.append(built.at(index));
    return decoded;
}

std::optional<ListFileCoding::Decoded> ListFileCoding::decodeOlderForm(const QByteArray& data,
                                                                       QString* reason)
{
    // A file that cannot be read within the memory there is counts as damaged, as in the
    // keyed form: nothing of it is used, nothing is overwritten.
    try {
        return decodeOlderFormUnguarded(data, reason);
    } catch (const std::bad_alloc&) {
        *reason = QStringLiteral("there is not enough memory to read it");
        return std::nullopt;
    }
}

namespace {

std::optional<ListFileCoding::Decoded> decodeOlderFormUnguarded(const QByteArray& data,
                                                                QString* reason)
{
    using ListFileCoding::Decoded;
    const auto values = TypedStream::read(data, reason);
    if (!values)
        return std::nullopt;
    if (values->isEmpty() || values->constFirst().kind != TypedStreamValue::Kind::Object) {
        *reason = QStringLiteral("the stream holds no root object");
        return std::nullopt;
    }
    const TypedStreamValue& root = values->constFirst();
    Decoded decoded;
    const auto elements = TypedStream::arrayElements(root);
    if (!elements)
        return decoded; // a root, but not a list
    decoded.rootIsList = true;
    // Plain values made from the records are bounded by the data, references included.
    qint64 budget = 8 * qint64(data.size()) + 1024;
    QHash<const TypedStreamObject*, std::shared_ptr<Birthday>> seen;
    for (const TypedStreamValue& element : *elements) {
        if (!element.isObjectOfClass(BirthdayClass)) {
            *reason = QStringLiteral("the list holds something other than Birthday objects");
            return std::nullopt;
        }
        auto& birthday = seen[element.object.get()];
        if (!birthday) {
            TypedStreamObjectDecoder decoder(*element.object, &budget);
            birthday = Birthday::initWithCoder(decoder);
            if (decoder.isDamaged()) {
                *reason = QStringLiteral("a Birthday object without its dictionary");
                return std::nullopt;
            }
        }
        decoded.birthdays.append(birthday);
    }
    return decoded;
}

} // namespace

QByteArray ListFileCoding::encode(const BirthdayList& birthdays)
{
    return KeyedArchiver::archivedRootList(
        BirthdayClass, birthdays.size(),
        [&](qsizetype i, KeyedEncoder& encoder) { birthdays.at(i)->encodeWithCoder(encoder); });
}
