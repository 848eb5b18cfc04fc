#pragma once

// How every list form turns stored UTF-8 into text.

#include <QString>
#include <QStringDecoder>

// UTF-8 to text with a leading U+FEFF kept: it is part of the name, and QString::fromUtf8
// would take it for a byte order mark and drop it. Both readers and every form read it so.
inline QString textOfUtf8(const char* p, qsizetype length)
{
    if (length < 3 || uchar(p[0]) != 0xEF || uchar(p[1]) != 0xBB || uchar(p[2]) != 0xBF)
        return QString::fromUtf8(p, length);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                     QStringDecoder::Flag::Stateless);
    return decoder(QByteArrayView(p, length));
}
