#include "announcewindow/announceview.h"

#include "announce/announcetablemodel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

AnnounceView::AnnounceView(QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("announceTable"));
    setAccessibleName(tr("Announced birthdays"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The keys move the current row only where it can be selected; the cells draw no
    // selection, the focused row is marked by the view itself.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The keys reach the rows once the window is active; a click alone does not take focus
    // from where the user is typing.
    setFocusPolicy(Qt::TabFocus);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // Only the window's background colour is to be seen behind the rows.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTableView { background: transparent; border: none; }"));
    setContextMenuPolicy(Qt::DefaultContextMenu);

    setCellSpacing(m_spacing);
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(PressAndHoldMs);
    connect(&m_holdTimer, &QTimer::timeout, this, [this] { popUpMenu(m_pressPos); });
}

void AnnounceView::setCellSpacing(const QSize& spacing)
{
    m_spacing = spacing;
    // Only the left and top edges get a margin; right and bottom stay at 0.
    setViewportMargins(spacing.width(), spacing.height(), 0, 0);
}

QMEventPtr AnnounceView::eventAt(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return nullptr;
    // The placeholder row has no event, so the conversion gives a null pointer and no menu opens
    // there.
    return index.data(AnnounceTableModel::EventRole).value<QMEventPtr>();
}

QMenu* AnnounceView::menuForPosition(const QPoint& pos)
{
    const QMEventPtr event = eventAt(pos);
    if (!event || !m_menuProvider)
        return nullptr;
    return m_menuProvider(event, this);
}

void AnnounceView::popUpMenu(const QPoint& pos)
{
    // An earlier menu is closed even if the new position turns out to have none.
    if (m_menu)
        m_menu->close();
    QMenu* menu = menuForPosition(pos);
    if (!menu)
        return;
    // The provider is given this view as parent; without the attribute, closed menus could pile up
    // as its children until it is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu = menu;
    // popup() returns at once, so the mouse handlers do not wait for a choice.
    menu->popup(viewport()->mapToGlobal(pos));
}

void AnnounceView::mousePressEvent(QMouseEvent* event)
{
    // The table's own click handling (selection) is left out on purpose; the row pressed
    // becomes the one the keys go on from.
    if (const QModelIndex index = indexAt(event->position().toPoint()); index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->position().toPoint();
        m_holdTimer.start();
    }
    event->accept();
}

void AnnounceView::mouseMoveEvent(QMouseEvent* event)
{
    // Moving away turns the press into something other than a hold. With a drag distance of 10, a
    // move of 6 across and 4 down is enough to cancel.
    if (m_holdTimer.isActive() && (event->position().toPoint() - m_pressPos).manhattanLength() >=
                                      QApplication::startDragDistance())
        m_holdTimer.stop();
    event->accept();
}

void AnnounceView::mouseReleaseEvent(QMouseEvent* event)
{
    // A release before the interval ends means an ordinary click, which does nothing.
    if (event->button() == Qt::LeftButton)
        m_holdTimer.stop();
    event->accept();
}

void AnnounceView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click arrives here and not in mousePressEvent(), so it starts
    // no hold.
    event->accept();
}

void AnnounceView::contextMenuEvent(QContextMenuEvent* event)
{
    m_holdTimer.stop();
    popUpMenu(event->reason() == QContextMenuEvent::Mouse ? event->pos()
                                                           : keyboardMenuPosition());
    event->accept();
}

QPoint AnnounceView::keyboardMenuPosition() const
{
    if (!model() || model()->rowCount() == 0)
        return {};
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    return visualRect(model()->index(row, 0)).center();
}

void AnnounceView::keyPressEvent(QKeyEvent* event)
{
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        popUpMenu(keyboardMenuPosition());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
    // Also when the focus stays on its row: the wheel may have scrolled it out of sight.
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (currentIndex().isValid())
            scrollTo(currentIndex());
        break;
    default:
        break;
    }
}

void AnnounceView::focusInEvent(QFocusEvent* event)
{
    const bool hadCurrent = currentIndex().isValid();
    QTableView::focusInEvent(event);
    // Reached by the keyboard, the focus must be seen at once: on the first row shown when
    // none was chosen. A window that merely became active keeps its rows in their own
    // colours; the first key that moves the focus shows the band.
    const Qt::FocusReason reason = event->reason();
    const bool byKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                            reason == Qt::ShortcutFocusReason;
    if (!byKeyboard) {
        // The table's own focus handling has put the current index on the first row.
        if (!hadCurrent && selectionModel())
            selectionModel()->clearCurrentIndex();
        return;
    }
    if (!currentIndex().isValid() && model() && model()->rowCount() > 0)
        setCurrentIndex(model()->index(rowAt(0) < 0 ? 0 : rowAt(0), 0));
}

// The rows are the items here: Home and End go to the first and the last, and left and right
// stay on the row.
QModelIndex AnnounceView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (!model() || model()->rowCount() == 0)
        return {};
    switch (action) {
    case MoveHome:
        return model()->index(0, 0);
    case MoveEnd:
        return model()->index(model()->rowCount() - 1, 0);
    case MoveLeft:
    case MoveRight:
        return currentIndex().isValid() ? model()->index(currentIndex().row(), 0)
                                        : model()->index(0, 0);
    default:
        return QTableView::moveCursor(action, modifiers);
    }
}

void AnnounceView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    viewport()->update(); // the focus band spans the whole row, past the last column
}

void AnnounceView::paintEvent(QPaintEvent* event)
{
    // The focused row, behind its cells (which draw only their text and pictures).
    if (hasFocus() && currentIndex().isValid()) {
        const QRect row = visualRect(currentIndex());
        QRect band(0, row.top(), viewport()->width(), row.height() - m_spacing.height() + 1);
        band.translate(0, -m_spacing.height() / 2);
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::Highlight);
        fill.setAlpha(70);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(band).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
    QTableView::paintEvent(event);
}
