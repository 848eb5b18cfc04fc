/*
 * Sets up a table that selects whole rows and puts a question before the start of an edit: edit()
 * calls the function given to setShouldEdit() and opens no editor when it says no.
 */
#include "listwindow/allbirthdaystable.h"

#include <QHeaderView>

AllBirthdaysTable::AllBirthdaysTable(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    // The view must not sort the model itself. This call also hides the sort indicator, so showing
    // it has to come later.
    setSortingEnabled(false);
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
    // Without a function set, every edit may start.
    if (wouldStart && m_shouldEdit && !m_shouldEdit(index))
        return false;
    return QTableView::edit(index, trigger, event);
}
