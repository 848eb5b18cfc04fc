/*
 * Sets up a row-selecting table view and adjusts how it starts edits, moves its cursor and keeps a
 * selection. Edit requests pass through a callback that can veto them before the base view opens
 * an editor. Changes of the current cell and arriving focus both end in the same check, which
 * selects a row when none is. Selected rows are worked out from the selection's ranges with one
 * bit mask per row.
 */
#include "listwindow/allbirthdaystable.h"

#include <QHeaderView>
#include <vector>

AllBirthdaysTable::AllBirthdaysTable(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    // The controller orders the list from the stored settings, so a header click must not make the
    // view call the model's own sort.
    setSortingEnabled(false);
    // Tab leaves the table for the window's other controls; the arrows move in it.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(false);
    setAlternatingRowColors(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
}

bool AllBirthdaysTable::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Only a start of an edit is asked about; the view calls this for every key and click.
    const bool wouldStart = index.isValid() && (model()->flags(index) & Qt::ItemIsEditable) &&
                            state() != QAbstractItemView::EditingState &&
                            (trigger & editTriggers() || trigger == AllEditTriggers);
    // With no callback set, every edit is allowed. The callback runs only for a real start, so it
    // may act, not just answer.
    if (wouldStart && m_shouldEdit && !m_shouldEdit(index))
        return false;
    return QTableView::edit(index, trigger, event);
}

void AllBirthdaysTable::selectCurrentIfNothingSelected()
{
    QItemSelectionModel* selection = selectionModel();
    if (!selection || selection->hasSelection() || !model())
        return;
    const QModelIndex current =
        currentIndex().isValid() ? currentIndex() : model()->index(0, 0);
    // The selection is made before the current index changes, so the currentChanged() this
    // triggers finds a selection and stops there. An empty model gives an invalid index and
    // nothing is selected.
    if (current.isValid())
        selection->setCurrentIndex(current,
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QModelIndex AllBirthdaysTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // A list of whole rows: Home and End go to the first and the last row, as in a list, not
    // to the first and the last column.
    if (action == MoveHome || action == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(action, modifiers);
}

void AllBirthdaysTable::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        selectCurrentIfNothingSelected();
}

void AllBirthdaysTable::focusInEvent(QFocusEvent* event)
{
    // The base class can make a cell current without selecting it, so the check has to come after
    // it.
    QTableView::focusInEvent(event);
    selectCurrentIfNothingSelected();
}

QList<int> AllBirthdaysTable::selectedRowNumbers() const
{
    QList<int> rows;
    const QItemSelectionModel* selection = selectionModel();
    if (!selection || !model())
        return rows;
    const int rowCount = model()->rowCount();
    const int columnCount = model()->columnCount();
    if (columnCount <= 0 || columnCount > 32) {
        for (const QModelIndex& index : selection->selectedRows())
            rows.append(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Shifting a 32-bit value by 32 is undefined, hence the separate case; three columns give 7.
    const quint32 all = columnCount == 32 ? ~0u : (1u << columnCount) - 1;
    std::vector<quint32> covered(size_t(rowCount), 0);
    for (const QItemSelectionRange& range : selection->selection()) {
        if (!range.isValid() || range.parent().isValid())
            continue;
        const int right = std::min(range.right(), columnCount - 1);
        quint32 bits = 0;
        for (int column = std::max(range.left(), 0); column <= right; ++column)
            bits |= 1u << column;
        // Ranges may split a row: columns 0-1 in one and 2 in another give 3 | 4 = 7, a full row.
        // The clamps keep the index inside the vector.
        for (int row = std::max(range.top(), 0); row <= std::min(range.bottom(), rowCount - 1);
             ++row)
            covered[size_t(row)] |= bits;
    }
    for (int row = 0; row < rowCount; ++row)
        if (covered[size_t(row)] == all)
            rows.append(row);
    return rows;
}
