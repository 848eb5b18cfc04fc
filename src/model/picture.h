#pragma once

// A person's picture as the address book holds it: the bytes of an image file, decoded only
// where it is drawn (decoding needs the GUI library, which the headless print never loads).

#include <QByteArray>

struct Picture
{
    QByteArray data;

    bool isNull() const { return data.isEmpty(); }
    bool operator==(const Picture&) const = default;
};
