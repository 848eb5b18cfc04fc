#pragma once

// The unsigned big-endian integers of 1 to 8 bytes that the binary property list is made of
// (offsets, references, counts), read the same way by the check and the reader.

#include <QtEndian>

inline quint64 readBigEndian(const uchar* p, int bytes)
{
    switch (bytes) {
    case 1:
        return p[0];
    case 2:
        return qFromBigEndian<quint16>(p);
    case 4:
        return qFromBigEndian<quint32>(p);
    case 8:
        return qFromBigEndian<quint64>(p);
    default: {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | p[i];
        return v;
    }
    }
}
