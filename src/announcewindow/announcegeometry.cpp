/*
 * Computes where the announcement window goes and how large it and its table parts are, from plain
 * numbers without touching a widget. Corner placement is worked out with y growing upwards from
 * the bottom of the main screen, so cornerFrame() converts Qt's screen rectangle, places the
 * window and converts the result back.
 */
#include "announcewindow/announcegeometry.h"

#include <algorithm>
#include <cmath>

namespace AnnounceGeometry {

QRectF announceScreenRect(const QList<QRectF>& screens, const std::optional<QRectF>& mainScreen,
                          qint64 index)
{
    // An index out of range falls back to the first screen. The second test is still needed for an
    // empty list, which leads to the main screen or an empty rectangle.
    if (index < 0 || index >= screens.size())
        index = 0;
    if (index < screens.size())
        return screens.at(index);
    return mainScreen.value_or(QRectF());
}

QPointF cornerOrigin(const QRectF& s, const QSizeF& window, qint64 corner)
{
    QPointF origin = s.topLeft(); // in these coordinates the origin is the bottom left
    if (corner < 0 || corner > 3)
        return origin;
    // Corners 0 and 1 are the top left and right, 2 and 3 the bottom left and right. Since y grows
    // upwards, a window 200 high on a screen 1000 high at y 0 gets y = 800 - Margin at the top.
    if (corner == 0 || corner == 1)
        origin.setY(s.y() + s.height() - window.height() - Margin);
    else
        origin.setY(s.y() + Margin);
    if (corner == 0 || corner == 2)
        origin.setX(s.x() + Margin);
    else
        origin.setX(s.x() + std::trunc(s.width() - window.width() - Margin));
    return origin;
}

QRectF toBottomLeft(const QRectF& r, double mainScreenBottom)
{
    // With the bottom at 1080, a rectangle at y 100 and 200 high moves to 1080 - 100 - 200 = 780.
    // The same step turns 780 back into 100, which is why fromBottomLeft() can reuse it.
    return {r.x(), mainScreenBottom - r.y() - r.height(), r.width(), r.height()};
}

QRectF fromBottomLeft(const QRectF& r, double mainScreenBottom)
{
    return toBottomLeft(r, mainScreenBottom);
}

QRectF cornerFrame(const QRectF& qtScreen, double mainScreenBottom, const QSizeF& window,
                   qint64 corner)
{
    const QRectF screen = toBottomLeft(qtScreen, mainScreenBottom);
    return fromBottomLeft(QRectF(cornerOrigin(screen, window, corner), window), mainScreenBottom);
}

QSizeF fittedSize(const QSizeF& natural, const QSizeF& usable)
{
    // Clamped at zero so that an area smaller than both margins gives no negative size.
    const double width = std::max(0.0, std::floor(usable.width() - 2 * Margin));
    const double height = std::max(0.0, std::floor(usable.height() - 2 * Margin));
    return {std::min(natural.width(), width), std::min(natural.height(), height)};
}

Proportions proportionsForFont(double lineSpacing)
{
    // About what desktop panels leave at their default font (a line of 17 to 20 pixels).
    Proportions p;
    // A line spacing of 18 gives spacing 8 by 4, padding 8 and radius 9.
    p.spacing = QSize(int(std::lround(lineSpacing * 0.45)), int(std::lround(lineSpacing * 0.2)));
    p.padding = int(std::lround(lineSpacing * 0.45));
    p.radius = std::round(lineSpacing * 0.5);
    return p;
}

int rowsBelow(int rows, int firstShown, double viewHeight, double rowPitch)
{
    if (rows <= 0 || rowPitch <= 0)
        return 0;
    // Only rows that fit completely count as shown: a view 100 high with a pitch of 30 holds 3, so
    // of 10 rows with 2 scrolled past, 5 remain below.
    const int whole = int(std::floor(viewHeight / rowPitch));
    return std::max(0, rows - std::max(0, firstShown) - whole);
}

double columnWidth(const std::vector<double>& cellWidths)
{
    double width = 0;
    for (const double w : cellWidths)
        width = std::max(width, std::ceil(w));
    return width;
}

QSizeF windowSize(const TableMeasures& t)
{
    double width = 0;
    for (const double w : t.columnWidths)
        width += w;
    const auto n = double(t.columnWidths.size());
    // Spacing also runs along both outer edges, hence one gap more than columns: widths 50 and 30
    // with spacing 4 give 80 + 3 * 4 = 92 before the decoration.
    width += (n + 1) * t.spacing.width() + t.decoration.width();
    const double height =
        t.rows * t.rowHeight + (t.rows + 1) * t.spacing.height() + t.decoration.height();
    return {std::ceil(width), std::ceil(height)};
}

double rowHeight(const QList<double>& lineHeights, qint64 addToRowHeight)
{
    double largest = 0;
    for (const double h : lineHeights)
        largest = std::max(largest, h);
    return largest + double(addToRowHeight);
}

QRectF centeredTextRect(const QRectF& d, double naturalHeight)
{
    // Only the top edge moves: a height of 30 with text 17 high gives 6.5, rounded up to 7. Text
    // taller than the rectangle makes the offset zero or negative, and the top may then move up.
    const double offset = std::ceil((d.height() - naturalHeight) / 2);
    return d.adjusted(0, offset, 0, 0);
}

} // namespace AnnounceGeometry
