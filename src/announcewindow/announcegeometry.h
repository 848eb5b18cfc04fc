#pragma once

// The arithmetic of the announcement window, free of any window: which usable rectangle it
// sits on, where its chosen corner puts it, how large its rows and columns make it, and where
// a cell draws its text. The corner rule works in the announcement's own coordinates (origin
// at the bottom left of the primary screen, y growing upwards); one conversion on each side
// takes Qt's rectangles there and back.

#include <QList>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

namespace AnnounceGeometry {

inline constexpr double Margin = 5.0;

// "AnnounceScreen" as an index into the screens, else the first screen, else the primary
// (main) screen; the empty rectangle when there is no screen at all.
QRectF announceScreenRect(const QList<QRectF>& screens, const std::optional<QRectF>& mainScreen,
                          qint64 index);

// The window's origin for "AnnounceCorner": 0 top left, 1 top right, 2 bottom left, 3 bottom
// right, 5 from the edges; any other code the usable area's origin without margin. The width
// left of a right corner is cut to a whole number toward zero.
QPointF cornerOrigin(const QRectF& screen, const QSizeF& window, qint64 corner);

// Between Qt's coordinates and the announcement's, given the bottom edge (y + height) of the
// primary screen in Qt's coordinates. The conversion is its own inverse.
QRectF toBottomLeft(const QRectF& qtRect, double mainScreenBottom);
QRectF fromBottomLeft(const QRectF& rect, double mainScreenBottom);

// Qt's frame rectangle for the window in the corner: the whole rule from Qt's usable rectangle
// and primary-screen bottom.
QRectF cornerFrame(const QRectF& qtScreen, double mainScreenBottom, const QSizeF& window,
                   qint64 corner);

// The window's size on a usable rectangle: the size that shows everything, cut to what fits
// inside the margin on every side. What is cut scrolls.
QSizeF fittedSize(const QSizeF& natural, const QSizeF& usable);

// The blank around and between the rows, in proportion to the row font's line spacing, so a
// larger font gets a roomier window: cells apart by spacing, the rows inset by padding, the
// panel's corners rounded by radius.
struct Proportions
{
    QSize spacing;
    int padding = 0;
    double radius = 0;
};
Proportions proportionsForFont(double lineSpacing);

// How many rows of a scrolled table lie below its view, given its first row shown and the
// height it shows (rows of one pitch, a row counting as shown once it is whole).
int rowsBelow(int rows, int firstShown, double viewHeight, double rowPitch);

// A column's width from its cells' natural widths: the largest, each raised to the next whole
// number; 0 without rows.
double columnWidth(const std::vector<double>& cellWidths);

struct TableMeasures
{
    std::vector<double> columnWidths;
    int rows = 0;
    double rowHeight = 0;
    QSizeF spacing;    // between cells, and at the table's edges
    QSizeF decoration; // window size less its content
};
// The window size that shows every row and column, each side raised to a whole number.
QSizeF windowSize(const TableMeasures& table);

// The largest line height of the row fonts plus "AnnounceAddToRowHeight".
double rowHeight(const QList<double>& lineHeights, qint64 addToRowHeight);

// A text cell's drawing rectangle moved down, in a y-down view, by half of what its natural
// height leaves free, rounded up to a whole number; the bottom edge stays.
QRectF centeredTextRect(const QRectF& drawingRect, double naturalHeight);

} // namespace AnnounceGeometry
