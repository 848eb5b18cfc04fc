#pragma once

// The table of the all-birthdays window: a table view that asks its controller before an edit
// starts (an address-book name opens the person instead).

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

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    ShouldEdit m_shouldEdit;
};
