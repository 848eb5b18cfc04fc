/*
 * Keeps the events in display order and turns a new list into the smallest set of row signals it
 * can, so that views hold on to their state. setBirthdays either permutes the rows at once or goes
 * through applyOrder, which swaps equal objects, removes, inserts and finally permutes. Lookups
 * from event to row go through a cached hash that each change of the rows must invalidate before
 * its closing signal. Reading a cell formats the event on the spot, while writing one is left to
 * the committer, which has to announce the change itself.
 */
#include "listwindow/allbirthdaysmodel.h"

#include "textblocks/textblockmanager.h"

#include <QSet>

namespace {

const QString WhenTemplate = QStringLiteral("%N");

} // namespace

AllBirthdaysModel::AllBirthdaysModel(QObject* parent)
    : QAbstractTableModel(parent), m_formatter(std::make_unique<BirthdateFormatter>()),
      m_listFileIcon(QStringLiteral(":/listwindow/QuillmereSmall.svg")),
      m_addressBookIcon(QStringLiteral(":/listwindow/AddressBookSmall.svg"))
{
}

AllBirthdaysModel::~AllBirthdaysModel() = default;

// Only the date column uses the formatter, so only that column is announced. An empty list sends
// nothing, as its last row would be -1. The formatter must not be null, because displayValue and
// formatter() dereference it.
void AllBirthdaysModel::setFormatter(std::unique_ptr<BirthdateFormatter> formatter)
{
    m_formatter = std::move(formatter);
    if (!m_birthdays.isEmpty())
        Q_EMIT dataChanged(index(0, ListColumn::Date), index(rowCount() - 1, ListColumn::Date));
}

bool AllBirthdaysModel::isTextColumn(int column)
{
    return column == ListColumn::Name || column == ListColumn::Date;
}

bool AllBirthdaysModel::isEditableColumn(int column)
{
    return isTextColumn(column) || column == ListColumn::Active || column == ListColumn::Locked;
}

int AllBirthdaysModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_birthdays.size());
}

int AllBirthdaysModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ListColumn::Count;
}

// Out-of-range rows give null, including the -1 of an invalid index or of a failed rowOfBirthday,
// so callers can chain the two and test the result once.
QMEventPtr AllBirthdaysModel::birthdayAtRow(int row) const
{
    return row >= 0 && row < m_birthdays.size() ? m_birthdays[row] : nullptr;
}

const QHash<const QMEvent*, int>& AllBirthdaysModel::rowIndex() const
{
    if (!m_rowIndexValid) {
        m_rowIndex.clear();
        m_rowIndex.reserve(m_birthdays.size());
        // Filled from the bottom so that the topmost row wins: an event at rows 2 and 5 is stored
        // as 5 first and then overwritten with 2.
        for (int row = int(m_birthdays.size()) - 1; row >= 0; --row)
            m_rowIndex.insert(m_birthdays[row].get(), row);
        m_rowIndexValid = true;
    }
    return m_rowIndex;
}

// Tries the object itself in the hash, then walks all rows for an equal one. The result may
// therefore be the row of another object; a caller that needs this very object must compare it
// with birthdayAtRow.
int AllBirthdaysModel::rowOfBirthday(const QMEventPtr& event) const
{
    if (!event)
        return -1;
    const auto found = rowIndex().constFind(event.get());
    if (found != rowIndex().constEnd())
        return *found;
    // Only kinds with an equality of their own can match another object.
    for (int row = 0; row < m_birthdays.size(); ++row) {
        if (event->isEqual(*m_birthdays[row]))
            return row;
    }
    return -1;
}

QVariant AllBirthdaysModel::data(const QModelIndex& index, int role) const
{
    const QMEventPtr event = birthdayAtRow(index.row());
    if (!event || index.column() < 0 || index.column() >= ListColumn::Count)
        return {};
    const int column = index.column();
    if (column == ListColumn::StoreLocation)
        return storeLocationValue(*event, role);
    switch (role) {
    case Qt::DisplayRole:
        // A dagger marks the people who have died; the name edited stays the name.
        if (column == ListColumn::Name && event->deceased())
            return QString(event->name() + QStringLiteral(" \u2020"));
        return displayValue(*event, column);
    case Qt::EditRole:
        return displayValue(*event, column);
    case Qt::CheckStateRole:
        if (column == ListColumn::Active)
            return event->active() ? Qt::Checked : Qt::Unchecked;
        if (column == ListColumn::Locked)
            return event->locked() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::AccessibleTextRole:
        // A check box says what it stands for; the other cells are read by their text.
        if (column == ListColumn::Active || column == ListColumn::Locked)
            return headerData(column, Qt::Horizontal, Qt::DisplayRole);
        return {};
    case Qt::TextAlignmentRole:
        if (column == ListColumn::Age)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant AllBirthdaysModel::displayValue(const QMEvent& event, int column) const
{
    switch (column) {
    case ListColumn::Name:
        return event.name();
    case ListColumn::Date: {
        const std::optional<DateComponents> date = event.dateComponents();
        return date ? m_formatter->stringForDateComponents(*date) : QStringLiteral("?");
    }
    case ListColumn::When: {
        const TextBlockValue value = TextBlockManager::sharedTextBlockManager().processString(
            WhenTemplate, event, QMEvent::currentDateComponents(), QLocale());
        // The text block manager can return something other than text; the cell is then left
        // empty.
        return isText(value) ? std::get<QString>(value) : QString();
    }
    case ListColumn::Age:
        // For someone who has died the age reached stands in place of the running age. Ages are
        // returned as numbers and an unknown one as an empty string, so a missing birth year never
        // shows as 0.
        if (event.deceased()) {
            const std::optional<qint64> reached = event.ageReached();
            return reached ? QVariant(*reached) : QVariant(QString());
        }
        return event.noYear() ? QVariant(QString()) : QVariant(event.age());
    default:
        return {};
    }
}

QVariant AllBirthdaysModel::storeLocationValue(const QMEvent& event, int role) const
{
    const bool listFile = event.storeLocation() == ListFileLocation;
    switch (role) {
    case Qt::DecorationRole:
        return listFile ? m_listFileIcon : m_addressBookIcon;
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return listFile ? tr("Birthday list") : tr("Address book");
    default:
        return {};
    }
}

// Nothing is stored or announced here. The committer writes the value and refreshes the row, and
// its answer is passed on to the view; without a committer the list cannot be edited.
bool AllBirthdaysModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !birthdayAtRow(index.row()) || !m_committer)
        return false;
    const int column = index.column();
    // A view sends a check state and other callers may send a bool. Qt::Checked is 2 while true
    // converts to 1, so the number alone would miss the bool.
    if (role == Qt::CheckStateRole &&
        (column == ListColumn::Active || column == ListColumn::Locked))
        return m_committer(index.row(), column,
                           value.toInt() == Qt::Checked || value.toBool() == true);
    if (role == Qt::EditRole && isTextColumn(column))
        return m_committer(index.row(), column, value);
    return false;
}

Qt::ItemFlags AllBirthdaysModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Text columns open an editor and check box columns are only clickable; a column is never
    // both, so no line editor appears over a check box.
    if (isTextColumn(index.column()))
        flags |= Qt::ItemIsEditable;
    if (index.column() == ListColumn::Active || index.column() == ListColumn::Locked)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant AllBirthdaysModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ListColumn::Name:
        return tr("Name");
    case ListColumn::Date:
        return tr("Date");
    case ListColumn::When:
        return tr("When");
    case ListColumn::Age:
        return tr("Age");
    case ListColumn::Active:
        return tr("Active");
    case ListColumn::Locked:
        return tr("Locked");
    case ListColumn::StoreLocation:
        return tr("Source");
    default:
        return {};
    }
}

void AllBirthdaysModel::refreshAll()
{
    if (!m_birthdays.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ListColumn::Count - 1));
}

// Rows outside the list are ignored, so the -1 of a failed lookup needs no test by the caller.
void AllBirthdaysModel::refreshRow(int row)
{
    if (row >= 0 && row < rowCount())
        Q_EMIT dataChanged(index(row, 0), index(row, ListColumn::Count - 1));
}

// `to` is the row the event has after the move. Equal rows skip the move but still refresh, which
// lets callers use this for an event whose place did not change.
void AllBirthdaysModel::moveBirthday(int from, int to)
{
    if (from < 0 || from >= rowCount() || to < 0 || to >= rowCount())
        return;
    if (from != to) {
        // Qt wants the row before which to insert, counted before the move. Moving 2 to 5
        // therefore passes 6, while moving 5 to 2 passes 2.
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
        m_birthdays.move(from, to);
        // Dropped before endMoveRows, because views may look rows up while they handle that
        // signal.
        m_rowIndexValid = false;
        endMoveRows();
    }
    refreshRow(to);
}

void AllBirthdaysModel::setBirthdays(const QMEventList& birthdays, bool sameEvents)
{
    // Lists that share their data and have the same size have the same events in the same order,
    // so no comparison is needed. The refresh below still runs, since events are changed in place
    // and may show new values.
    if (birthdays.constData() != m_birthdays.constData() ||
        birthdays.size() != m_birthdays.size()) {
        // The size is checked as well, because applyPermutation needs both lists to hold the same
        // events.
        if (sameEvents && birthdays.size() == m_birthdays.size())
            applyPermutation(birthdays);
        else
            applyOrder(birthdays);
    }
    refreshAll();
}

// Works in steps that each leave a valid list. From A B C D to D A E, rows 1 and 2 (B and C) go in
// one removal, insertInPlace declines because A and D swap places, E is appended, and A D E is
// permuted to D A E.
void AllBirthdaysModel::applyOrder(const QMEventList& birthdays)
{
    if (std::equal(birthdays.cbegin(), birthdays.cend(), m_birthdays.cbegin(), m_birthdays.cend()))
        return;
    QSet<const QMEvent*> wanted;
    wanted.reserve(birthdays.size());
    for (const QMEventPtr& e : birthdays)
        wanted.insert(e.get());
    QSet<const QMEvent*> shown;
    shown.reserve(m_birthdays.size());
    for (const QMEventPtr& e : m_birthdays)
        shown.insert(e.get());
    if (wanted.size() != birthdays.size() || shown.size() != m_birthdays.size()) {
        // The same event twice: rows cannot be told apart by their event.
        beginResetModel();
        m_birthdays = birthdays;
        m_rowIndexValid = false;
        endResetModel();
        return;
    }

    // Has to run before the removal: a row whose event was swapped for its new object is now among
    // the wanted ones and survives, along with its selection.
    replaceEqualEvents(birthdays, wanted, shown);

    // Rows whose events left the list go first, in runs from the bottom.
    for (int row = int(m_birthdays.size()) - 1; row >= 0;) {
        if (wanted.contains(m_birthdays[row].get())) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && !wanted.contains(m_birthdays[first - 1].get()))
            --first;
        beginRemoveRows({}, first, row);
        m_birthdays.remove(first, row - first + 1);
        m_rowIndexValid = false;
        endRemoveRows();
        row = first - 1;
    }

    if (!insertInPlace(birthdays, shown)) {
        // New events come in at the end, then everything moves to its place at once.
        QMEventList added;
        for (const QMEventPtr& e : birthdays) {
            if (!shown.contains(e.get()))
                added.append(e);
        }
        if (!added.isEmpty()) {
            const int first = int(m_birthdays.size());
            beginInsertRows({}, first, first + int(added.size()) - 1);
            m_birthdays.append(added);
            m_rowIndexValid = false;
            endInsertRows();
        }
    }

    // Returns at once when the insertions already gave the wanted order.
    applyPermutation(birthdays);
}

// Pairs rows about to leave with incoming events that are equal to them. The hash narrows the
// candidates and isEqual decides. `shown` is updated along the way, so the later steps treat the
// new object as present and do not insert it again.
void AllBirthdaysModel::replaceEqualEvents(const QMEventList& birthdays,
                                           const QSet<const QMEvent*>& wanted,
                                           QSet<const QMEvent*>& shown)
{
    QMultiHash<size_t, int> leaving;
    for (int row = 0; row < m_birthdays.size(); ++row) {
        if (!wanted.contains(m_birthdays[row].get()))
            leaving.insert(m_birthdays[row]->hash(), row);
    }
    if (leaving.isEmpty())
        return;
    QList<int> replaced;
    for (const QMEventPtr& event : birthdays) {
        if (shown.contains(event.get()))
            continue;
        for (auto it = leaving.find(event->hash()); it != leaving.end() && it.key() == event->hash();
             ++it) {
            const QMEventPtr& old = m_birthdays[it.value()];
            if (!old->isEqual(*event))
                continue;
            // `old` refers to the list entry itself, so its pointer must leave `shown` before the
            // entry is overwritten.
            shown.remove(old.get());
            shown.insert(event.get());
            m_birthdays[it.value()] = event;
            replaced.append(it.value());
            // A row is given away once; without this a second equal event would overwrite the
            // first.
            leaving.erase(it);
            break;
        }
    }
    if (replaced.isEmpty())
        return;
    m_rowIndexValid = false;
    // Sorted so that neighbouring rows share a signal: 7, 3, 4 becomes one for rows 3 to 4 and one
    // for row 7.
    std::sort(replaced.begin(), replaced.end());
    for (qsizetype i = 0; i < replaced.size();) {
        qsizetype j = i;
        while (j + 1 < replaced.size() && replaced[j + 1] == replaced[j] + 1)
            ++j;
        Q_EMIT dataChanged(index(replaced[i], 0), index(replaced[j], ListColumn::Count - 1));
        i = j + 1;
    }
}

// The first pass only checks and counts, so a refusal leaves the rows untouched; the second
// inserts. With A C shown and A B C D wanted there are two runs: B goes in at row 1 and D at row
// 3.
bool AllBirthdaysModel::insertInPlace(const QMEventList& birthdays,
                                      const QSet<const QMEvent*>& shown)
{
    // Only where the rows shown keep their order; then each run of new events goes in at its
    // place. Past a few runs one insert at the end and one move of all rows costs the views
    // less than a run each (every insert walks the rows below it, and a screen reader's cache).
    constexpr int MaxRuns = 32;
    int runs = 0;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < birthdays.size(); ++i) {
        if (shown.contains(birthdays[i].get())) {
            if (kept >= m_birthdays.size() || m_birthdays[kept] != birthdays[i])
                return false;
            ++kept;
        } else if (i == 0 || shown.contains(birthdays[i - 1].get())) {
            ++runs;
        }
    }
    // A lower count means that some row shown has no place in the new list.
    if (kept != m_birthdays.size() || runs > MaxRuns)
        return false;
    for (qsizetype i = 0; i < birthdays.size();) {
        if (shown.contains(birthdays[i].get())) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j + 1 < birthdays.size() && !shown.contains(birthdays[j + 1].get()))
            ++j;
        // Everything before i is already in its final place, so the position in the new list is
        // also the row to insert at.
        beginInsertRows({}, int(i), int(j));
        m_birthdays.insert(i, j - i + 1, nullptr);
        std::copy(birthdays.cbegin() + i, birthdays.cbegin() + j + 1, m_birthdays.begin() + i);
        m_rowIndexValid = false;
        endInsertRows();
        i = j + 1;
    }
    return true;
}

// Gives the same events a new order and carries the persistent indexes along, which is how
// selections and the current cell follow their events.
void AllBirthdaysModel::applyPermutation(const QMEventList& birthdays)
{
    if (std::equal(birthdays.cbegin(), birthdays.cend(), m_birthdays.cbegin(), m_birthdays.cend()))
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after the signal, because views may create persistent indexes in answer to it.
    const QModelIndexList before = persistentIndexList();
    QList<const QMEvent*> eventsBefore;
    eventsBefore.reserve(before.size());
    for (const QModelIndex& i : before)
        eventsBefore.append(m_birthdays[i.row()].get());
    m_birthdays = birthdays;
    // rowIndex is used a few lines below; without this it would still give the old rows and the
    // selection would stay behind.
    m_rowIndexValid = false;
    QModelIndexList after;
    after.reserve(before.size());
    // An event absent from the new list would be looked up as row 0, so the two lists must match
    // in their events.
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(rowIndex().value(eventsBefore[i]), before[i].column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
