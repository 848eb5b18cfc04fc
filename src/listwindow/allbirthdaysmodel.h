#pragma once

// The rows of the all-birthdays list: one event per row in display order, seven columns. A new
// order or list is applied in place (rows removed, inserted, moved, values changed), never by a
// reset, so selections and the scroll position of views survive every refresh: a new object for
// an event shown keeps its row, and rows come and go in one insert or remove per contiguous run. Edited values go
// to the committer (the list's controller), which writes them into the event.

#include "listwindow/birthdateformatter.h"
#include "listwindow/sortkeys.h"
#include "model/qmevent.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QIcon>
#include <functional>
#include <memory>

class AllBirthdaysModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using Committer = std::function<bool(int row, int column, const QVariant& value)>;

    explicit AllBirthdaysModel(QObject* parent = nullptr);
    ~AllBirthdaysModel() override;

    const QMEventList& birthdays() const { return m_birthdays; }
    // Shows the list in its order, changing only what differs. `sameEvents`: the caller knows
    // the list holds exactly the events shown, in another order.
    void setBirthdays(const QMEventList& birthdays, bool sameEvents = false);
    // Moves one row to another place (all other rows keep their order) and refreshes it.
    void moveBirthday(int from, int to);
    // Every cell may show something else now (a new day, a setting).
    void refreshAll();
    void refreshRow(int row);

    QMEventPtr birthdayAtRow(int row) const;
    // The first row showing the event (or an equal one), -1 when none does.
    int rowOfBirthday(const QMEventPtr& event) const;

    const BirthdateFormatter& formatter() const { return *m_formatter; }
    void setFormatter(std::unique_ptr<BirthdateFormatter> formatter);
    void setCommitter(Committer committer) { m_committer = std::move(committer); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Whether the column is edited as text in a line editor (name, date).
    static bool isTextColumn(int column);
    static bool isEditableColumn(int column);

private:
    QVariant displayValue(const QMEvent& event, int column) const;
    QVariant storeLocationValue(const QMEvent& event, int role) const;
    void applyOrder(const QMEventList& birthdays);
    // A new object for an event shown (the same person's date, read again) takes over its row.
    void replaceEqualEvents(const QMEventList& birthdays, const QSet<const QMEvent*>& wanted,
                            QSet<const QMEvent*>& shown);
    // Inserts the events not shown at their places, a run at a time; false (nothing done) when
    // the rows shown would have to move as well, or there are too many runs.
    bool insertInPlace(const QMEventList& birthdays, const QSet<const QMEvent*>& shown);
    void applyPermutation(const QMEventList& birthdays);
    const QHash<const QMEvent*, int>& rowIndex() const;

    QMEventList m_birthdays;
    std::unique_ptr<BirthdateFormatter> m_formatter;
    Committer m_committer;
    QIcon m_listFileIcon;
    QIcon m_addressBookIcon;
    // First row of each event, built when asked and dropped on every change of the rows.
    mutable QHash<const QMEvent*, int> m_rowIndex;
    mutable bool m_rowIndexValid = false;
};
