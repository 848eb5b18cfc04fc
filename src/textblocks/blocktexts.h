#pragma once

// Looking up the texts that blocks put around a number ("in " 3 " days").

#include "platform/localization.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <charconv>
#include <limits>

namespace BlockTexts {

inline QString fromTable(const char* key, const QString& text)
{
    return text == QLatin1String(key) ? QString() : text;
}

// The localised prefix or postfix of a number. Its key is a "<...>" name that is never meant
// to be read; translation tables cannot hold an empty translation, so a key that comes back
// as itself stands for the empty text.
inline QString affix(const char* context, const char* key)
{
    return fromTable(key, Localization::cachedTranslate(context, key));
}

// The same for a text with plural forms in the tables, chosen by `n`.
inline QString pluralAffix(const char* context, const char* key, qint64 n)
{
    const int count = int(std::min<qint64>(n, std::numeric_limits<int>::max()));
    return fromTable(key, QCoreApplication::translate(context, key, nullptr, count));
}

// Prefix, number and postfix directly joined; any blank belongs to the prefix or postfix. The
// number is written as QString::number writes it, without a string of its own: this runs for
// every row of a long announcement.
inline QString joined(const QString& prefix, qint64 number, const QString& postfix)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    const QLatin1StringView text(digits, end - digits);
    QString result;
    result.reserve(prefix.size() + text.size() + postfix.size());
    result.append(prefix).append(text).append(postfix);
    return result;
}

} // namespace BlockTexts
