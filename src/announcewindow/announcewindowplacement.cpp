// Where the announcement window goes and how large it is: the row styles and height of a
// refresh, the columns' widths, the chosen screen and corner.

#include "announce/announcetablemodel.h"
#include "announcewindow/announcegeometry.h"
#include "announcewindow/announceview.h"
#include "announcewindow/announcewindow.h"
#include "announcewindow/announcewindowcontroller.h"
#include "announcewindow/centeredtextfieldcell.h"
#include "desktop/ui/screeninfo.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"

#include <QHash>
#include <QHeaderView>
#include <QVariantAnimation>
#include <array>
#include <cmath>

// Collects font, colour and metrics for each row style, hands them to the cell delegate and
// derives row height, spacing and padding from them. It must run before
// windowSizeAfterResizingColumns(), which reads m_rowHeight and measures text with the styles set
// here.
void AnnounceWindowController::resolveStyles()
{
    AnnounceRowStyles styles;
    QList<double> lineHeights;
    for (const RowStyle style :
         {RowStyle::Today, RowStyle::Locked, RowStyle::Missed, RowStyle::Standard}) {
        auto& s = styles.styles[size_t(style)];
        s.font = m_model->styleFont(style);
        s.color = m_model->styleColor(style);
        s.metrics = QFontMetricsF(s.font);
        lineHeights.append(s.metrics.lineSpacing());
    }
    m_cell->setStyles(styles);
    // Rounded up to a whole pixel so that the int conversion below cuts nothing off: 17.2 becomes
    // 18, not 17.
    m_rowHeight = std::ceil(AnnounceGeometry::rowHeight(
        lineHeights, settings().integerForKey(Keys::AnnounceAddToRowHeight)));
    const AnnounceGeometry::Proportions proportions = AnnounceGeometry::proportionsForFont(
        styles[RowStyle::Standard].metrics.lineSpacing());
    view()->setCellSpacing(proportions.spacing);
    m_cell->setSpacing(proportions.spacing);
    m_window->setPadding(proportions.padding, proportions.radius);
    const QSize spacing = view()->cellSpacing();
    // A section holds the row and the gap beneath it: a height of 18 with a spacing of 2 gives 20.
    view()->verticalHeader()->setDefaultSectionSize(int(m_rowHeight) + spacing.height());
}

QRect AnnounceWindowController::announceScreenRect() const
{
    QList<QRectF> screens;
    for (const QRect& r : m_screens.availableGeometries())
        screens.append(QRectF(r));
    // An empty rectangle is handed on as nullopt, so that the geometry code is not given a main
    // screen without area.
    const QRect main = m_screens.primaryAvailableGeometry();
    const QRectF rect = AnnounceGeometry::announceScreenRect(
        screens, main.isEmpty() ? std::nullopt : std::optional<QRectF>(main),
        settings().integerForKey(Keys::AnnounceScreen));
    return rect.toRect();
}

// Finds a width for each cell, lets columnWidth() settle the column from them and resizes the
// header sections on the way, so a call changes the view as well as returning a size.
QSizeF AnnounceWindowController::windowSizeAfterResizingColumns()
{
    // The window manager's frame (none is asked for) and the panel around the table.
    const QSize decoration =
        m_window->frameGeometry().size() - m_window->geometry().size() + m_window->chrome();
    const QSize spacing = view()->cellSpacing();
    const int rows = m_model->rowCount();
    const int columns = m_model->columnCount();
    AnnounceGeometry::TableMeasures table;
    table.rows = rows;
    table.rowHeight = m_rowHeight;
    table.spacing = QSizeF(spacing);
    table.decoration = QSizeF(decoration);
    QHeaderView* header = view()->horizontalHeader();
    // One buffer serves all columns; the row loop overwrites each entry, so no width of the
    // previous column remains.
    std::vector<double> cells(size_t(rows), 0.0);
    for (int c = 0; c < columns; ++c) {
        const bool picture = m_model->isImageColumn(c);
        // Many cells of a column repeat a text ("in 3 days"); each is measured once per style.
        std::array<QHash<QString, double>, 4> measured;
        for (int r = 0; r < rows; ++r) {
            if (picture) {
                cells[size_t(r)] = std::ceil(m_rowHeight);
                continue;
            }
            const QModelIndex index = m_model->index(r, c);
            const auto style = RowStyle(index.data(AnnounceTableModel::StyleRole).toInt());
            const QString text = index.data().toString();
            // Each style has its own cache because the same text can differ in width between their
            // fonts.
            QHash<QString, double>& widths = measured[size_t(style)];
            auto it = widths.constFind(text);
            if (it == widths.cend())
                it = widths.insert(text, m_cell->cellSize(text, style).width());
            cells[size_t(r)] = *it;
        }
        const double width = AnnounceGeometry::columnWidth(cells);
        table.columnWidths.push_back(width);
        header->resizeSection(c, int(width) + spacing.width());
    }
    return AnnounceGeometry::windowSize(table);
}

void AnnounceWindowController::positionWindowWithSize(const QSizeF& size, bool animate)
{
    // A move still on its way would carry the window off again.
    if (m_animation)
        m_animation->stop();
    // The size before fitting is kept so that replaceWindow() can fit it anew: 900 high is cut to
    // 800 on an area of that height, yet gets its full 900 on a later one of 1000.
    m_naturalSize = size;
    const QRect usable = announceScreenRect();
    // Never past the usable area: what does not fit scrolls, the first rows stay in view.
    const QSizeF fitted = AnnounceGeometry::fittedSize(size, QSizeF(usable.size()));
    m_window->setCut(fitted.height() < size.height());
    const QRect main = m_screens.primaryGeometry();
    // Computed from y and height because QRect::bottom() is one less: y 0 and height 1080 give
    // 1080, not 1079.
    const double mainBottom = main.isEmpty() ? 0.0 : double(main.y() + main.height());
    const QRectF frameF = AnnounceGeometry::cornerFrame(
        QRectF(usable), mainBottom, fitted, settings().integerForKey(Keys::AnnounceCorner));
    const QRect frame(int(std::lround(frameF.x())), int(std::lround(frameF.y())),
                      int(std::lround(frameF.width())), int(std::lround(frameF.height())));
    // Qt places the client area; the frame (if a window manager adds one) lies around it.
    const QRect shown = m_window->geometry();
    const QRect outer = m_window->frameGeometry();
    // The frame's thickness on each side: with the client's left edge at 104 and the frame's at
    // 100, the left margin is 4. Without a frame all four are 0 and the client area equals the
    // whole frame.
    const QMargins decoration(shown.left() - outer.left(), shown.top() - outer.top(),
                              outer.right() - shown.right(), outer.bottom() - shown.bottom());
    const QRect client = frame.marginsRemoved(decoration);
    // Compared after the running animation was stopped, so shown is where the window really
    // stands, perhaps halfway.
    if (client == shown)
        return;
    if (animate && m_window->isVisible()) {
        auto* animation = new QVariantAnimation(this);
        animation->setDuration(AnimationMs);
        animation->setEasingCurve(QEasingCurve::InOutQuad);
        animation->setStartValue(shown);
        animation->setEndValue(client);
        connect(animation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { m_window->setGeometry(value.toRect()); });
        // The QPointer turns null once the stopped animation has been deleted, so the check at the
        // top never meets a dangling pointer.
        m_animation = animation;
        animation->start(QAbstractAnimation::DeleteWhenStopped);
        return;
    }
    m_window->setGeometry(client);
}

void AnnounceWindowController::replaceWindow()
{
    // A default QSizeF is invalid, so nothing moves before a first positioning has stored a size.
    if (m_naturalSize.isValid())
        positionWindowWithSize(m_naturalSize, false);
}

void AnnounceWindowController::animateWindowToDefaultCorner()
{
    if (m_window->isVisible())
        positionWindowWithSize(windowSizeAfterResizingColumns(), true);
}
