// The list window's order: the sort settings, the header's clicks and indicator, and the
// View ▸ Sort By actions that do the same from the keyboard.

#include "listwindow/allbirthdayscontroller.h"
#include "listwindow/allbirthdaysmodel.h"
#include "listwindow/allbirthdaystable.h"
#include "listwindow/responderchangewindow.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"
#include "store/qmevents.h"

#include <QAction>
#include <QActionGroup>
#include <QHeaderView>

qint64 AllBirthdaysController::sortKey() const
{
    return m_store.settings().integerForKey(Keys::SortKey);
}

void AllBirthdaysController::setSortKey(qint64 key)
{
    m_store.settings().setInteger(key, Keys::SortKey);
}

qint64 AllBirthdaysController::sortOrder() const
{
    return m_store.settings().integerForKey(Keys::SortOrder);
}

void AllBirthdaysController::setSortOrder(qint64 order)
{
    m_store.settings().setInteger(order, Keys::SortOrder);
}

void AllBirthdaysController::didClickTableColumn(int column)
{
    if (column < 0 || column >= ListColumn::Count)
        return;
    // A click on the sorted column turns the order round; another column keeps the direction.
    const qint64 order =
        column == m_highlightedColumn ? (sortOrder() == -1 ? 1 : -1) : sortOrder();
    sortBy(column, order);
}

bool AllBirthdaysController::sortBy(int column, qint64 order)
{
    if (!endEditing()) {
        beep();
        // The header flipped its own indicator on a click; show the order that holds.
        setHighlightedTableColumn(m_highlightedColumn);
        return false;
    }
    setSortKey(column);
    if (order != sortOrder())
        setSortOrder(order);
    setHighlightedTableColumn(column);
    m_tableViewNeedsUpdate = true;
    m_needsFullUpdate = true;
    updateOrderAndSelection();
    return true;
}

void AllBirthdaysController::setHighlightedTableColumn(int column)
{
    m_highlightedColumn = column;
    // The header's indicator stands for the highlight and the direction at once.
    m_table->horizontalHeader()->setSortIndicator(column, sortOrder() == -1 ? Qt::AscendingOrder
                                                                            : Qt::DescendingOrder);
    validateSortActions();
}

void AllBirthdaysController::buildSortActions()
{
    auto* columns = new QActionGroup(this);
    for (int column = 0; column < ListColumn::Count; ++column) {
        QAction* action = columns->addAction(QString());
        action->setCheckable(true);
        // The same direction as before: the menu says the direction apart.
        connect(action, &QAction::triggered, this, [this, column] {
            if (!sortBy(column, sortOrder() == 1 ? 1 : -1))
                validateSortActions();
        });
        m_sortColumnActions.append(action);
    }
    auto* orders = new QActionGroup(this);
    for (const qint64 order : {qint64(-1), qint64(1)}) {
        QAction* action = orders->addAction(QString());
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, order] {
            if (!sortBy(ListColumn::isSortKey(m_highlightedColumn) ? m_highlightedColumn
                                                                    : ListColumn::Name,
                        order))
                validateSortActions();
        });
        m_sortOrderActions.append(action);
    }
}

void AllBirthdaysController::retranslateSortActions()
{
    for (int column = 0; column < m_sortColumnActions.size(); ++column)
        m_sortColumnActions[column]->setText(
            m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    m_sortOrderActions[0]->setText(tr("Ascending"));
    m_sortOrderActions[1]->setText(tr("Descending"));
}

void AllBirthdaysController::validateSortActions()
{
    if (m_sortColumnActions.isEmpty())
        return;
    for (int column = 0; column < m_sortColumnActions.size(); ++column)
        m_sortColumnActions[column]->setChecked(column == m_highlightedColumn);
    const bool descending = sortOrder() == 1;
    m_sortOrderActions[0]->setChecked(!descending);
    m_sortOrderActions[1]->setChecked(descending);
}
