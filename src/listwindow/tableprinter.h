#pragma once

// Prints a table model as the list shows it: every row, the column titles at the top of each
// page, texts, check marks and icons, across the width of the page (scaled down when needed so
// that all columns fit).

#include <QList>

class QAbstractItemModel;
class QFontMetricsF;
class QPrinter;
class QFont;

namespace TablePrinter {

struct Layout
{
    QList<qreal> widths; // of the columns, before scaling
    qreal rowHeight = 0;
    qreal padding = 0;   // on either side of a text
    qreal scale = 1.0;   // below 1 where the columns are wider than the page
};

// The columns across the page's width: each as wide as its widest text and its title (in the
// titles' bold face); a table narrower than the page gives the room left to its first column
// (the names), as the window does; a wider one is scaled down, never up.
Layout layOut(const QAbstractItemModel& model, const QFontMetricsF& metrics,
              const QFontMetricsF& titleMetrics, qreal pageWidth);

// The list's page set-up: one inch of margin on every side.
void setUpPage(QPrinter& printer);
// Paints the model onto the printer; false when the printer could not be painted on.
bool print(QPrinter& printer, const QAbstractItemModel& model, const QFont& font);

} // namespace TablePrinter
