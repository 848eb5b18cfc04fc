#pragma once

// Two list helpers: a reversed copy (descending order of a sorted list) and the test whether a
// list holds something another one does not (the announcement's "anything new?").

#include "model/qmevent.h"

#include <QList>

template <typename T> QList<T> reversedArray(const QList<T>& list)
{
    QList<T> reversed;
    reversed.reserve(list.size());
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        reversed.append(*it);
    return reversed;
}

// True when `list` holds at least one element that `other` does not contain; elements of
// `other` beyond those do not matter.
template <typename T> bool newItemComparedToArray(const QList<T>& list, const QList<T>& other)
{
    for (const T& item : list) {
        if (!other.contains(item))
            return true;
    }
    return false;
}

// Events are equal by isEqual, not by pointer: an address-book event made afresh by a reload
// still stands for the same date of the same person.
inline bool newItemComparedToArray(const QMEventList& list, const QMEventList& other)
{
    for (const QMEventPtr& item : list) {
        const bool contained = std::any_of(other.cbegin(), other.cend(), [&](const QMEventPtr& e) {
            return e == item || (e && item && item->isEqual(*e));
        });
        if (!contained)
            return true;
    }
    return false;
}
