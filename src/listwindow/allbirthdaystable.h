#pragma once

// The table of the all-birthdays window: a table view that asks its controller before an edit
// starts (an address-book name opens the person instead), that Tab leaves, and whose focus frame
// is never on a row apart from a selection.

#include <QTableView>
#include <functional>

class AllBirthdaysTable : public QTableView
{
    Q_OBJECT

public:
    using ShouldEdit = std::function<bool(const QModelIndex&)>;

    explicit AllBirthdaysTable(QWidget* parent = nullptr);
    void setShouldEdit(ShouldEdit shouldEdit) { m_shouldEdit = std::move(shouldEdit); }

    // Public for the controller, which starts edits itself (a new birthday, Tab).
    using QTableView::edit;
    // A focus frame on a row that is not selected invites a Delete on another row: with
    // nothing selected the current row (else the first) becomes the selection.
    void selectCurrentIfNothingSelected();
    // The rows whose every column is selected, ascending: what selectedRows() answers, read off
    // the selection's ranges once instead of walking them again for every row.
    QList<int> selectedRowNumbers() const;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    ShouldEdit m_shouldEdit;
};
