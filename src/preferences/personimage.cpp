#include "preferences/personimage.h"

#include <QIcon>

QImage personImage16pt()
{
    // The same picture the announcement shows, drawn sharp on a screen of pixel ratio 2 too.
    static const QImage image =
        QIcon(QStringLiteral(":/preferences/person-16pt.svg")).pixmap(QSize(16, 16), 2.0).toImage();
    return image;
}
