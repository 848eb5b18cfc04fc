#pragma once

// A linear look at a property list before libplist parses it. libplist 2.2 parses nesting by
// recursion (deep nesting overflows the stack, and costs quadratic time before that) and
// copies an object for every reference to it (a small binary file can expand exponentially).
// This check walks the binary form's object table once without recursion and refuses cycles,
// nesting deeper than MaxNesting, trees larger than about a node per byte (a copied text or
// data counting its bytes), and what libplist itself would refuse (unknown markers and sizes,
// keys that are not texts, references beyond 32 bits), so that our own reader of the binary
// form accepts exactly what libplist does; of the XML form it refuses nesting deeper than
// MaxNesting.

#include <QByteArray>
#include <QString>

namespace PlistCheck {

inline constexpr int MaxNesting = 128;

// True when libplist may parse the data; otherwise false with *reason saying why.
bool isSafeToParse(const QByteArray& data, QString* reason);

} // namespace PlistCheck
