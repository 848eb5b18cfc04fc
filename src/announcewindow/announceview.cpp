/*
 * Shows the announcement as a bare table without headers, selection or scroll bars, whose one
 * interaction is the context menu. The menu opens on a context menu event or when the left button
 * is held still until m_holdTimer fires. Both ways end in popUpMenu(), which finds the event under
 * the position and asks m_menuProvider for its menu. Positions are in viewport coordinates
 * throughout.
 */
#include "announcewindow/announceview.h"

#include "announce/announcetablemodel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>

AnnounceView::AnnounceView(QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("announceTable"));
    setAccessibleName(tr("Announced birthdays"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Without this the headers would raise narrow columns and low rows to the style's minimum
    // size.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    // Only the window's background colour is to be seen behind the rows.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTableView { background: transparent; border: none; }"));
    setContextMenuPolicy(Qt::DefaultContextMenu);

    setCellSpacing(m_spacing);
    // One press opens at most one menu; the position is the one stored when the button went down.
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
    // The table's own click handling (selection) is left out on purpose.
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
    // Stops a hold still running, which would otherwise replace this menu with another one.
    m_holdTimer.stop();
    // A request from the keyboard has no useful pointer position, so the menu opens at the centre
    // of the first cell.
    const QPoint pos = event->reason() == QContextMenuEvent::Mouse
                           ? event->pos()
                           : visualRect(model() ? model()->index(0, 0) : QModelIndex()).center();
    popUpMenu(pos);
    event->accept();
}
