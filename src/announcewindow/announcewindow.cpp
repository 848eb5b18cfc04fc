#include "announcewindow/announcewindow.h"

#include "announcewindow/announcegeometry.h"
#include "announcewindow/announceview.h"
#include "announcewindow/autohighlightview.h"
#include "desktop/ui/x11window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolButton>
#include <cmath>

namespace {
constexpr int ButtonSize = 16;

// A plain QWidget reads as a "filler" to a screen reader; this one is a window of its own.
QAccessibleInterface* accessibleWindow(const QString& className, QObject* object)
{
    if (className == QLatin1String("AnnounceWindow") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}
} // namespace

AnnounceWindow::AnnounceWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_content(new AutoHighlightView(this)),
      m_view(new AnnounceView(m_content)), m_closeButton(new QToolButton(m_content)),
      m_more(new QLabel(m_content))
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleWindow);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("announceWindow"));
    setWindowTitle(tr("Birthdays"));
    setAccessibleName(tr("Birthdays"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // Closing only hides the announcement; quitting is the application's decision.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_view->setMinimumSize(0, 0);
    m_view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setText(QStringLiteral("\u00d7"));
    m_closeButton->setAccessibleName(tr("Close"));
    m_closeButton->setToolTip(tr("Close"));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setFixedSize(ButtonSize, ButtonSize);
    m_closeButton->setStyleSheet(QStringLiteral(
        "QToolButton { border: none; border-radius: 8px; background: rgba(0, 0, 0, 70);"
        " color: white; font-weight: bold; padding: 0; }"
        "QToolButton:hover { background: rgba(0, 0, 0, 150); }"));
    connect(m_closeButton, &QToolButton::clicked, this, &QWidget::close);
    m_content->setRevealsButtons(true);

    m_more->setObjectName(QStringLiteral("moreCue"));
    m_more->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_more->hide();
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &AnnounceWindow::updateCue);
    connect(m_view->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &AnnounceWindow::updateCue);

    auto* closeAction = new QAction(tr("Close"), this);
    closeAction->setShortcuts({QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)});
    closeAction->setShortcutContext(Qt::WindowShortcut);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
}

void AnnounceWindow::setBackgroundColor(const QColor& color)
{
    m_background = color;
    // The cue is quieter than the rows: their colour at half strength would need the row
    // styles; the panel's own colour, inverted in lightness, reads on it whatever it is.
    const QColor ink = color.lightnessF() > 0.5 ? QColor(0, 0, 0, 140) : QColor(255, 255, 255, 160);
    QPalette palette = m_more->palette();
    palette.setColor(QPalette::WindowText, ink);
    m_more->setPalette(palette);
    update();
}

void AnnounceWindow::setComposited(bool composited)
{
    if (m_composited == composited)
        return;
    m_composited = composited;
    update();
}

void AnnounceWindow::setPadding(int padding, double radius)
{
    m_padding = std::max(0, padding);
    m_radius = std::max(0.0, radius);
    QFont small = m_view->font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.85));
    m_more->setFont(small);
    layOutContent();
    update();
}

int AnnounceWindow::buttonColumn() const
{
    return ButtonSize + std::max(2, m_padding / 2);
}

int AnnounceWindow::cueHeight() const
{
    return m_cut ? m_more->fontMetrics().height() : 0;
}

QSize AnnounceWindow::chrome() const
{
    return {2 * m_padding + buttonColumn(), 2 * m_padding};
}

void AnnounceWindow::setCut(bool cut)
{
    if (m_cut == cut)
        return;
    m_cut = cut;
    layOutContent();
}

void AnnounceWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!m_composited) {
        // Without a compositor the alpha would show as a darker colour: a flat, opaque panel.
        QColor flat = m_background;
        flat.setAlpha(255);
        painter.fillRect(rect(), flat);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(flat.darker(140));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(panel, m_radius, m_radius);
    painter.fillPath(path, m_background);
    // A soft edge: a faint line in the panel's own colour made darker, as strong as the panel.
    QColor edge = m_background.darker(250);
    edge.setAlphaF(0.35 * m_background.alphaF());
    painter.setPen(QPen(edge, 1));
    painter.drawPath(path);
}

void AnnounceWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutContent();
}

void AnnounceWindow::showEvent(QShowEvent* event)
{
    // Before the window is mapped, so that the window manager reads it with the rest.
    X11Window::setSkipsTaskbarAndPager(windowHandle());
    QWidget::showEvent(event);
}

void AnnounceWindow::layOutContent()
{
    m_content->setGeometry(rect());
    const int right = m_padding + buttonColumn();
    m_view->setGeometry(rect().adjusted(m_padding, m_padding, -right, -(m_padding + cueHeight())));
    // The button's own column at the top right, clear of every row's text.
    m_closeButton->move(width() - m_padding / 2 - ButtonSize - 1, std::max(2, m_padding / 2));
    m_closeButton->raise();
    m_more->setGeometry(m_padding, height() - m_padding - cueHeight(), width() - 2 * m_padding,
                        cueHeight());
    updateCue();
}

void AnnounceWindow::updateCue()
{
    if (!m_cut || !m_view->model()) {
        m_more->hide();
        return;
    }
    const int pitch = m_view->verticalHeader()->defaultSectionSize();
    // The table scrolls by whole rows, so the scroll value is the number of rows above.
    const int above = m_view->verticalScrollBar()->value();
    const int below = AnnounceGeometry::rowsBelow(m_view->model()->rowCount(), above,
                                                  m_view->viewport()->height(), pitch);
    QStringList parts;
    if (above > 0)
        parts.append(tr("%n above", nullptr, above));
    if (below > 0)
        parts.append(tr("+ %n more", nullptr, below));
    m_more->setText(parts.join(QStringLiteral(" · ")));
    m_more->setAccessibleName(m_more->text());
    m_more->setVisible(!parts.isEmpty());
}

void AnnounceWindow::closeEvent(QCloseEvent* event)
{
    Q_EMIT closing();
    event->accept();
}
