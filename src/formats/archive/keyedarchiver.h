#pragma once

// Writes a keyed archive (the other platform's NSKeyedArchiver form, as a binary property
// list) whose root is a list of objects of one class. The object graph follows that
// platform's order: an object's number is taken when it is first referenced, its children
// follow, and a class description comes after the first object of its class. Calendars and
// time zones that are equal are written once and shared.

#include "platform/coding.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace KeyedArchiver {

using EncodeObject = std::function<void(qsizetype index, KeyedEncoder& encoder)>;

// The archive of an NSArray holding `count` objects of class `className`; the object at each
// index is written by `encodeObject`.
QByteArray archivedRootList(const QString& className, qsizetype count,
                            const EncodeObject& encodeObject);

} // namespace KeyedArchiver
