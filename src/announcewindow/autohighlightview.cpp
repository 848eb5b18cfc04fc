/*
 * Enables and repaints its buttons as the pointer enters, and in the revealing mode shows them
 * only while it is inside. The buttons are looked up at each event, so later ones are included.
 */
#include "announcewindow/autohighlightview.h"

#include "platform/logging.h"

#include <QAbstractButton>
#include <QEnterEvent>

AutoHighlightView::AutoHighlightView(QWidget* parent) : QWidget(parent)
{
    // Qt tracks the pointer over the whole widget, whatever its size: no tracking rectangle to
    // follow the frame.
    setAttribute(Qt::WA_Hover);
}

void AutoHighlightView::setRevealsButtons(bool reveals)
{
    m_revealsButtons = reveals;
    // No enter event comes for a pointer already inside, so the first state is taken from its
    // position.
    const bool inside = underMouse();
    for (QAbstractButton* button : buttons())
        button->setVisible(!reveals || inside);
}

QList<QAbstractButton*> AutoHighlightView::buttons() const
{
    // Direct children only: buttons deeper down, as within a table, keep their own state.
    return findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
}

void AutoHighlightView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    for (QAbstractButton* button : buttons()) {
        button->setEnabled(true);
        if (m_revealsButtons)
            button->show();
        button->update();
        qCDebug(lcAnnounce) << "enter";
    }
}

void AutoHighlightView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    for (QAbstractButton* button : buttons()) {
        if (button->isCheckable())
            button->setChecked(true);
        if (m_revealsButtons)
            button->hide();
        button->update();
        qCDebug(lcAnnounce) << "exit";
    }
}
