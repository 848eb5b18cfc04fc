#pragma once

// The announcement table: one row per announced event, no headers, grid, scroll bars or
// selection; rows beyond its height scroll by the wheel and the keys. A press held for half a
// second without release or drag, or a secondary click, opens the context menu of the row's
// event; a quick click does nothing. With the keyboard (once the window is active) the arrows
// move a visible focus from row to row and the menu key or Shift+F10 opens that row's menu.
// The menu itself comes from the menu provider, so the view knows nothing of what it offers.

#include "model/qmevent.h"

#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <functional>

class AnnounceView : public QTableView
{
    Q_OBJECT

public:
    static constexpr int PressAndHoldMs = 500;

    explicit AnnounceView(QWidget* parent = nullptr);

    using MenuProvider = std::function<QMenu*(const QMEventPtr& event, QWidget* parent)>;
    void setMenuProvider(MenuProvider provider) { m_menuProvider = std::move(provider); }

    // The blank between cells and at the table's left and top edges; each column and row
    // carries its share at its right and bottom.
    QSize cellSpacing() const { return m_spacing; }
    void setCellSpacing(const QSize& spacing);

    // The event shown in the row at a point of the viewport; nothing off the rows and on the
    // placeholder row.
    QMEventPtr eventAt(const QPoint& viewportPos) const;
    // The context menu for a point of the viewport (built anew), or nothing.
    QMenu* menuForPosition(const QPoint& viewportPos);
    // The menu open now, if any.
    QMenu* activeMenu() const { return m_menu; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void popUpMenu(const QPoint& viewportPos);
    // Where a menu asked for by the keyboard opens: the focused row, else the first.
    QPoint keyboardMenuPosition() const;

    MenuProvider m_menuProvider;
    QSize m_spacing{3, 2};
    QTimer m_holdTimer;
    QPoint m_pressPos;
    QPointer<QMenu> m_menu;
};
