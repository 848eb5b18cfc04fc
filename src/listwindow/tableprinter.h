#pragma once

// Prints a table model as the list shows it: every row, the column titles at the top of each
// page, texts, check marks and icons, scaled down when needed so that all columns fit the width
// of the page.

class QAbstractItemModel;
class QPrinter;
class QFont;

namespace TablePrinter {

// The list's page set-up: one inch of margin on every side.
void setUpPage(QPrinter& printer);
// Paints the model onto the printer; false when the printer could not be painted on.
bool print(QPrinter& printer, const QAbstractItemModel& model, const QFont& font);

} // namespace TablePrinter
