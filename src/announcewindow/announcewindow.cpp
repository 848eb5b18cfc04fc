/*
 * Paints one translucent colour and lays out a table and a close button that may be larger than
 * the native window. Two stored rectangles drive this: the whole announcement and the part of it
 * shown. Moves, resizes and setAnnouncedGeometry all lead to layOutContent, which gives the
 * content the whole rectangle while the window sits on the shown part, and otherwise fits it to
 * the window.
 */
#include "announcewindow/announcewindow.h"

#include "announcewindow/announceview.h"
#include "announcewindow/autohighlightview.h"

#include <QAction>
#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

AnnounceWindow::AnnounceWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_content(new AutoHighlightView(this)),
      m_view(new AnnounceView(m_content)), m_closeButton(new QToolButton(m_content))
{
    setObjectName(QStringLiteral("announceWindow"));
    setWindowTitle(tr("Birthdays"));
    setAccessibleName(tr("Birthdays"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // Closing only hides the announcement; quitting is the application's decision.
    setAttribute(Qt::WA_QuitOnClose, false);

    // The content is placed by hand: it may be larger than the window (layOutContent).
    auto* inner = new QVBoxLayout(m_content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSizeConstraint(QLayout::SetNoConstraint);
    inner->addWidget(m_view);
    m_content->setMinimumSize(0, 0);
    m_content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_view->setMinimumSize(0, 0);
    m_view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setText(QStringLiteral("\u00d7"));
    m_closeButton->setAccessibleName(tr("Close"));
    m_closeButton->setToolTip(tr("Close"));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setFixedSize(14, 14);
    m_closeButton->setStyleSheet(QStringLiteral(
        "QToolButton { border: none; border-radius: 7px; background: rgba(0, 0, 0, 90);"
        " color: white; font-weight: bold; padding: 0; }"
        "QToolButton:hover { background: rgba(0, 0, 0, 160); }"));
    connect(m_closeButton, &QToolButton::clicked, this, &QWidget::close);
    // Called once the close button is a direct child of the content, since it sets the visibility
    // of the buttons it finds at that moment.
    m_content->setRevealsButtons(true);

    auto* closeAction = new QAction(tr("Close"), this);
    closeAction->setShortcuts({QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)});
    closeAction->setShortcutContext(Qt::WindowShortcut);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
}

void AnnounceWindow::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void AnnounceWindow::setAnnouncedGeometry(const QRect& announced, const QRect& shown)
{
    // Stored before setGeometry, whose move and resize events already lay out from both. The
    // direct call afterwards serves the case where only the part off the screens changed and no
    // event comes.
    m_announced = announced;
    m_shown = shown;
    setGeometry(shown);
    layOutContent();
}

bool AnnounceWindow::isAnnounced() const
{
    // A move or resize from elsewhere makes the comparison fail; the stored pair itself is not
    // cleared.
    return !m_announced.isNull() && geometry() == m_shown;
}

QRect AnnounceWindow::announcedGeometry() const
{
    return isAnnounced() ? m_announced : geometry();
}

void AnnounceWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Replaces the pixels, alpha included, instead of blending over what the surface holds.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(event->rect(), m_background);
}

void AnnounceWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutContent();
}

void AnnounceWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    layOutContent();
}

// Every row stays where the whole announcement would put it on the screen.
void AnnounceWindow::layOutContent()
{
    // With 400 by 300 announced at (-100, 50) and shown from (0, 50), the content goes to (-100,
    // 0) and its first 100 pixels are clipped at the left edge.
    m_content->setGeometry(isAnnounced() ? m_announced.translated(-m_shown.topLeft()) : rect());
    m_closeButton->move(m_content->width() - m_closeButton->width() - 2, 2);
    m_closeButton->raise();
}

void AnnounceWindow::closeEvent(QCloseEvent* event)
{
    Q_EMIT closing();
    event->accept();
}
