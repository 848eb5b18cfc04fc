/*
 * Measures a table model's columns and paints its rows page by page. Fonts are measured against
 * the printer, so text sizes and the page rectangle share one unit, the printer's pixels. layOut
 * turns the measurements into column widths, a row height and one scale factor; print then scales
 * the painter by that factor, and the header and cell drawing work in unscaled units. Page margins
 * have to be set before print, which reads the page layout once, ahead of the first page.
 */
#include "listwindow/tableprinter.h"

#include "platform/logging.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QFontMetricsF>
#include <QIcon>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <numeric>

namespace {

using TablePrinter::Layout;

constexpr qreal InchInPoints = 72.0;

// The first row speaks for the whole column; with no rows the answer is false and the column is
// measured by its title.
bool isCheckColumn(const QAbstractItemModel& model, int column)
{
    return model.rowCount() > 0 && model.index(0, column).data(Qt::CheckStateRole).isValid();
}

bool isIconColumn(const QAbstractItemModel& model, int column)
{
    return model.rowCount() > 0 && model.index(0, column).data(Qt::DecorationRole).isValid();
}

// The tick's corners are fractions of the box, so it grows with the font: in a box of size 10 it
// runs from (2, 5.5) down to (4.2, 7.8) and up to (8.2, 2.2).
void drawCheck(QPainter& painter, const QRectF& cell, bool checked, qreal size)
{
    const QRectF box(cell.center().x() - size / 2, cell.center().y() - size / 2, size, size);
    painter.drawRect(box);
    if (!checked)
        return;
    const QPointF points[] = {{box.left() + size * 0.2, box.top() + size * 0.55},
                              {box.left() + size * 0.42, box.top() + size * 0.78},
                              {box.left() + size * 0.82, box.top() + size * 0.22}};
    painter.drawPolyline(points, 3);
}

// A check state wins over an icon, and an icon over text: a cell with a valid check state never
// shows its text.
void drawCell(QPainter& painter, const QAbstractItemModel& model, const QModelIndex& index,
              const QRectF& cell, const Layout& layout, const QFontMetricsF& metrics)
{
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid()) {
        drawCheck(painter, cell, check.toInt() == Qt::Checked, metrics.height() * 0.7);
        return;
    }
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.canConvert<QIcon>()) {
        const qreal size = metrics.height();
        const QRectF target(cell.center().x() - size / 2, cell.center().y() - size / 2, size, size);
        // Whatever size the icon delivers, the whole pixmap is fitted into a square as high as the
        // font.
        const QPixmap pixmap = decoration.value<QIcon>().pixmap(64, 64);
        painter.drawPixmap(target, pixmap, pixmap.rect());
        return;
    }
    Q_UNUSED(model);
    const QRectF text = cell.adjusted(layout.padding, 0, -layout.padding, 0);
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    const int flags =
        alignment.isValid() ? alignment.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
    // layOut skips the texts of a column whose first row holds a check or an icon, so a text
    // further down can be wider than its cell; eliding keeps it inside.
    painter.drawText(text, flags,
                     metrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
}

// Titles are not elided, since layOut makes each column at least as wide as its bold title. After
// the loop x is the table's right edge, which gives the rule its length.
void drawHeader(QPainter& painter, const QAbstractItemModel& model, const Layout& layout,
                const QFont& bold)
{
    painter.save();
    painter.setFont(bold);
    qreal x = 0;
    for (int column = 0; column < model.columnCount(); ++column) {
        const QRectF cell(x + layout.padding, 0, layout.widths[column] - 2 * layout.padding,
                          layout.rowHeight);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                         model.headerData(column, Qt::Horizontal).toString());
        x += layout.widths[column];
    }
    painter.drawLine(QPointF(0, layout.rowHeight), QPointF(x, layout.rowHeight));
    painter.restore();
}

} // namespace

namespace TablePrinter {

Layout layOut(const QAbstractItemModel& model, const QFontMetricsF& metrics,
              const QFontMetricsF& titleMetrics, qreal pageWidth)
{
    Layout layout;
    // One height serves titles and cells, so it follows the taller of the two faces.
    layout.rowHeight = std::max(metrics.height(), titleMetrics.height()) * 1.3;
    layout.padding = metrics.averageCharWidth();
    for (int column = 0; column < model.columnCount(); ++column) {
        qreal width = titleMetrics.horizontalAdvance(
            model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        // No text is measured here, but the column must still hold the square that drawCell
        // paints, up to one font height wide.
        if (isCheckColumn(model, column) || isIconColumn(model, column)) {
            width = std::max(width, metrics.height());
        } else {
            for (int row = 0; row < model.rowCount(); ++row)
                width = std::max(
                    width, metrics.horizontalAdvance(model.index(row, column).data().toString()));
        }
        layout.widths.append(width + 2 * layout.padding);
    }
    // With a page 450 wide, a table of 600 gets the scale 0.75 and keeps its widths; a table of
    // 400 keeps the scale 1 and its first column grows by 50.
    const qreal tableWidth = std::accumulate(layout.widths.cbegin(), layout.widths.cend(), 0.0);
    if (tableWidth > pageWidth)
        layout.scale = pageWidth / tableWidth;
    else if (!layout.widths.isEmpty())
        layout.widths[0] += pageWidth - tableWidth;
    return layout;
}

void setUpPage(QPrinter& printer)
{
    // With full page off, the painter's origin lies at the corner inside the margins, so print can
    // start at (0, 0).
    printer.setFullPage(false);
    printer.setPageMargins(QMarginsF(InchInPoints, InchInPoints, InchInPoints, InchInPoints),
                           QPageLayout::Point);
}

bool print(QPrinter& printer, const QAbstractItemModel& model, const QFont& font)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        qCWarning(lcListWindow) << "TablePrinter::print: the printer cannot be painted on";
        return false;
    }
    QFont printFont = font;
    // A font sized in pixels reports a point size of -1; it is printed at 10 points.
    printFont.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : 10);
    QFont bold = printFont;
    bold.setBold(true);
    const QFontMetricsF metrics(printFont, &printer);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const Layout layout = layOut(model, metrics, QFontMetricsF(bold, &printer), page.width());
    const qreal scale = layout.scale;
    // The page is measured in unscaled units, less one row for the titles: height 1000, scale 0.5
    // and row height 50 give (2000 - 50) / 50 = 39 rows. At least one row is needed, or the page
    // loop would not advance.
    const int rowsPerPage =
        std::max(1, int((page.height() / scale - layout.rowHeight) / layout.rowHeight));

    painter.setFont(printFont);
    QPen pen(Qt::black);
    pen.setWidthF(metrics.height() / 14);
    painter.setPen(pen);
    // The second condition gives an empty model one page, with the titles alone.
    for (int first = 0; first < model.rowCount() || first == 0; first += rowsPerPage) {
        if (first > 0)
            printer.newPage();
        // Saved and restored for each page, because scale multiplies into the current transform:
        // 0.5 would become 0.25 on the second page.
        painter.save();
        painter.scale(scale, scale);
        drawHeader(painter, model, layout, bold);
        const int last = std::min(model.rowCount(), first + rowsPerPage);
        for (int row = first; row < last; ++row) {
            // The added 1 leaves the first row's height to the titles.
            const qreal y = layout.rowHeight * (row - first + 1);
            qreal x = 0;
            for (int column = 0; column < model.columnCount(); ++column) {
                const QRectF cell(x, y, layout.widths[column], layout.rowHeight);
                drawCell(painter, model, model.index(row, column), cell, layout, metrics);
                x += layout.widths[column];
            }
        }
        painter.restore();
        if (model.rowCount() == 0)
            break;
    }
    return painter.end();
}

} // namespace TablePrinter
