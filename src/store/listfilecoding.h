#pragma once

// The birthday list file's contents: the list of Birthday records in the current form (a keyed
// archive whose root is an NSArray of Birthday objects) and in the older typedstream form,
// which is only read.

#include "model/birthday.h"
#include "platform/error.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace ListFileCoding {

using BirthdayList = QList<std::shared_ptr<Birthday>>;

struct Decoded
{
    // False when the root object is something other than a list; then birthdays is empty.
    bool rootIsList = false;
    BirthdayList birthdays;
};

// Nothing, with the read-corrupt error, when the data is not a keyed archive that secure
// decoding accepts.
std::optional<Decoded> decodeKeyed(const QByteArray& data, QMError* error);
// Nothing, with *reason for the log, when the older reader yields nothing for the data.
std::optional<Decoded> decodeOlderForm(const QByteArray& data, QString* reason);

QByteArray encode(const BirthdayList& birthdays);

} // namespace ListFileCoding
