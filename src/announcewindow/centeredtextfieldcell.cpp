/*
 * Paints and measures table cells from what the model gives for an index: a centred pixmap in an
 * image column, one line of styled text in the others. paint and sizeHint take the same branch and
 * both allow for m_spacing, so the size asked for and the area drawn agree. The styles must be set
 * before the first paint or measurement, since cellSize and paint read fonts and metrics only from
 * m_styles.
 */
#include "announcewindow/centeredtextfieldcell.h"

#include "announce/announcetablemodel.h"
#include "announcewindow/announcegeometry.h"

#include <QImage>
#include <QPainter>
#include <cmath>

CenteredTextFieldCell::CenteredTextFieldCell(QObject* parent) : QStyledItemDelegate(parent) {}

void CenteredTextFieldCell::setStyles(const AnnounceRowStyles& styles)
{
    m_styles = styles;
    // The cache is keyed by row and column alone, so after a refresh the same key may stand for
    // another event's picture.
    m_pictures.clear();
}

QSizeF CenteredTextFieldCell::cellSize(const QString& text, RowStyle style) const
{
    const QFontMetricsF& metrics = m_styles[style].metrics;
    return {metrics.horizontalAdvance(text) + 2 * TextMargin, metrics.height()};
}

QRectF CenteredTextFieldCell::drawingRectForBounds(const QRectF& bounds, const QString& text,
                                                   RowStyle style) const
{
    const QRectF base = bounds.adjusted(TextMargin, 0, -TextMargin, 0);
    return AnnounceGeometry::centeredTextRect(base, cellSize(text, style).height());
}

QRect CenteredTextFieldCell::contentRect(const QRect& section) const
{
    // With a spacing of 3 by 2, a section of 100 by 20 leaves 97 by 18 for the content; the gap
    // lies right and below only.
    return section.adjusted(0, 0, -m_spacing.width(), -m_spacing.height());
}

QPixmap CenteredTextFieldCell::picture(const QModelIndex& index, const QSize& size) const
{
    const QPair<int, int> key{index.row(), index.column()};
    auto it = m_pictures.constFind(key);
    if (it != m_pictures.cend() && it->size() == size)
        return *it;
    const QImage image = index.data(Qt::DecorationRole).value<QImage>();
    QPixmap scaled;
    if (!image.isNull())
        scaled =
            QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // A missing picture is stored too, as a null pixmap, which paint then skips.
    m_pictures.insert(key, scaled);
    return scaled;
}

void CenteredTextFieldCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    const QRect bounds = contentRect(option.rect);
    const auto* model = qobject_cast<const AnnounceTableModel*>(index.model());
    if (model && model->isImageColumn(index.column())) {
        const QPixmap pixmap = picture(index, QSize(bounds.height(), bounds.height()));
        if (!pixmap.isNull()) {
            // Centres the picture on both axes: a 20 by 10 pixmap in bounds of 60 by 20 is moved
            // 20 right and 5 down.
            const QPoint at(bounds.x() + (bounds.width() - pixmap.width()) / 2,
                            bounds.y() + (bounds.height() - pixmap.height()) / 2);
            painter->drawPixmap(at, pixmap);
        }
        return;
    }
    // The number indexes an array of four without a check, so the model must deliver 0 to 3; a
    // missing value reads as 0.
    const auto style = RowStyle(index.data(AnnounceTableModel::StyleRole).toInt());
    const QString text = index.data(Qt::DisplayRole).toString();
    painter->save();
    painter->setFont(m_styles[style].font);
    painter->setPen(m_styles[style].color);
    painter->drawText(drawingRectForBounds(bounds, text, style),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter->restore();
}

QSize CenteredTextFieldCell::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    const auto* model = qobject_cast<const AnnounceTableModel*>(index.model());
    if (model && model->isImageColumn(index.column()))
        return {option.rect.height(), option.rect.height()};
    const auto style = RowStyle(index.data(AnnounceTableModel::StyleRole).toInt());
    const QSizeF size = cellSize(index.data(Qt::DisplayRole).toString(), style);
    // Rounded up so that no fraction of the text is cut: a width of 45.3 asks for 46 plus the
    // spacing.
    return {int(std::ceil(size.width())) + m_spacing.width(),
            int(std::ceil(size.height())) + m_spacing.height()};
}
