#include "listwindow/allbirthdaystable.h"

#include <QHeaderView>

AllBirthdaysTable::AllBirthdaysTable(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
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
    if (current.isValid())
        selection->setCurrentIndex(current,
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void AllBirthdaysTable::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        selectCurrentIfNothingSelected();
}

void AllBirthdaysTable::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    selectCurrentIfNothingSelected();
}
