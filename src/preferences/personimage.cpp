#include "preferences/personimage.h"

#include <QPainter>
#include <QPainterPath>

QImage personImage16pt()
{
    // Drawn at twice the size, so it stays sharp on a screen with a device pixel ratio of 2.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(2.0);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x80, 0x86, 0x8e));
    p.drawEllipse(QRectF(4.5, 1.0, 7.0, 7.0));
    QPainterPath body;
    body.moveTo(1.5, 16.0);
    body.cubicTo(1.5, 10.0, 14.5, 10.0, 14.5, 16.0);
    body.closeSubpath();
    p.drawPath(body);
    return image;
}
