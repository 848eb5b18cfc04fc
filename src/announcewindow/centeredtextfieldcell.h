#pragma once

// The cells of the announcement table: text drawn vertically centred in the row's font and
// colour, or a picture scaled to the row height. The four row styles and their measures are
// handed in once per refresh (setStyles), so painting asks neither the settings nor the fonts
// anything; pictures are scaled once per refresh, when first shown.

#include "announce/rowstyle.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <array>

struct AnnounceRowStyles
{
    struct Style
    {
        QFont font;
        QColor color;
        QFontMetricsF metrics{QFont()};
    };
    std::array<Style, 4> styles; // by RowStyle

    const Style& operator[](RowStyle style) const { return styles[size_t(style)]; }
};

class CenteredTextFieldCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The blank the cell leaves at each side of its text.
    static constexpr double TextMargin = 2.0;

    explicit CenteredTextFieldCell(QObject* parent = nullptr);

    void setStyles(const AnnounceRowStyles& styles);
    // The gap that each cell leaves free to the right and below (the table's cell spacing).
    void setSpacing(const QSize& spacing) { m_spacing = spacing; }
    // Forgets the scaled pictures (the rows have changed).
    void clearPictures() { m_pictures.clear(); }

    // The text's natural size in a style: its advance plus the margins, one line high.
    QSizeF cellSize(const QString& text, RowStyle style) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the text of a cell with these bounds is drawn.
    QRectF drawingRectForBounds(const QRectF& bounds, const QString& text, RowStyle style) const;

private:
    QRect contentRect(const QRect& sectionRect) const;
    QPixmap picture(const QModelIndex& index, const QSize& size) const;

    AnnounceRowStyles m_styles;
    QSize m_spacing;
    mutable QHash<QPair<int, int>, QPixmap> m_pictures;
};
