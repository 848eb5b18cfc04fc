#pragma once

// Reads a keyed archive (the other platform's NSKeyedArchiver form) from a binary property list
// (read straight from its bytes) or an XML one (parsed by libplist), with secure decoding: the root
// must be an NSArray or an object of the one class the caller allows, the elements of that array
// must be objects of that class, and each entry the object's decoder is asked for must hold the
// kind asked for. Anything else, and every malformed archive (no such archive at all, a reference
// cycle, a reference out of range), fails with the read-corrupt error. Nothing is kept of the data
// once decodeRoot returns.

#include "platform/coding.h"
#include "platform/error.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace KeyedUnarchiver {

// Builds one object of the allowed class from its decoder.
using BuildObject = std::function<void(KeyedDecoder& decoder)>;

struct Root
{
    bool isList = false;
    // True when the objects built are, in build order, exactly the list's elements (or the
    // root object); then items is left empty.
    bool builtInOrder = false;
    // Otherwise, for each element of the list, the number of the build call that made it: an
    // object referenced twice is built once.
    std::vector<qsizetype> items;
};

std::optional<Root> decodeRoot(const QByteArray& data, const QString& className,
                               const BuildObject& build, QMError* error);
// The same through libplist's tree for either form: what decodeRoot must agree with.
std::optional<Root> decodeRootThroughLibplist(const QByteArray& data, const QString& className,
                                              const BuildObject& build, QMError* error);

} // namespace KeyedUnarchiver
