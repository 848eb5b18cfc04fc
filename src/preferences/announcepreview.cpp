/*
 * Turns the stored column templates into the cells of a sample row and paints them. refresh() is
 * the way in: it computes m_cells, then asks the layout for a new size and the widget for a
 * repaint. sizeHint() and paintEvent() take the contents from m_cells but read font, colours and
 * extra height from the settings on each call. Both must measure the cells alike, or the row would
 * not fit the size asked for.
 */
#include "preferences/announcepreview.h"

#include "announce/rowstyle.h"
#include "model/birthday.h"
#include "platform/clock.h"
#include "platform/notificationcenter.h"
#include "platform/settingsstore.h"
#include "preferences/fontfields.h"
#include "preferences/personimage.h"
#include "settings/archiving.h"
#include "settings/guivalues.h"
#include "settings/settingskeys.h"
#include "textblocks/textblockmanager.h"

#include <QPainter>

namespace {

constexpr int Margin = 8;
constexpr int ColumnGap = 12;

// Without a stored colour the background is white at 70 per cent opacity, so that what lies below
// still shows through.
QColor backgroundColor(SettingsStore& settings)
{
    QColor fallback(Qt::white);
    fallback.setAlphaF(0.7f);
    const auto stored = Archiving::colorForKey(Keys::StyleBackgroundColor, settings);
    return stored ? toQColor(*stored) : fallback;
}

} // namespace

AnnouncePreview::AnnouncePreview(SettingsStore& settings, NotificationCenter& notifications,
                                 QWidget* parent)
    : QWidget(parent), m_settings(settings)
{
    setAccessibleName(tr("Preview of an announcement row"));
    NotificationCenter& center = notifications;
    connect(&center, &NotificationCenter::prefsChangedNotification, this,
            &AnnouncePreview::refresh);
    connect(&center, &NotificationCenter::windowAlphaNotification, this, &AnnouncePreview::refresh);
    // Fills m_cells before the first size hint or paint, both of which would otherwise find an
    // empty row.
    refresh();
}

QList<AnnouncePreview::Cell> AnnouncePreview::sampleCells() const
{
    const auto sample = Birthday::birthdayWithName(QStringLiteral("Ann Lee"),
                                                   DateComponents(1990, 5, 9), true, false);
    // The year is the clock's current one, so the sample never grows stale: in 2030 the row is
    // that of 6 May 2030, three days before the 40th birthday.
    const qint64 year = Clock::now().date().year();
    const DateComponents shownOn(year, 5, 6, Calendar::gregorian(QTimeZone::utc()));
    const TextBlockManager& blocks = TextBlockManager::sharedTextBlockManager();
    const QLocale locale;
    QList<Cell> cells;
    for (const QString& t : m_settings.stringArrayForKey(Keys::AnnounceColumns)) {
        if (blocks.classForProcessString(t) == ValueClass::Image) {
            // The sample has no picture of its own; the generic one shows where it would go.
            cells.append(personImage16pt());
            continue;
        }
        const TextBlockValue v = blocks.processString(t, *sample, shownOn, locale);
        // A value that is not text still gives a cell, an empty one, so the cells stay in step
        // with the stored columns.
        cells.append(isText(v) ? std::get<QString>(v) : QString());
    }
    return cells;
}

QStringList AnnouncePreview::cellTexts() const
{
    QStringList texts;
    for (const Cell& c : m_cells)
        texts.append(std::holds_alternative<QString>(c) ? std::get<QString>(c)
                                                        : QStringLiteral("[picture]"));
    return texts;
}

void AnnouncePreview::refresh()
{
    // The cells come first, since the tool tip, the size hint and the next paint are all made from
    // them.
    m_cells = sampleCells();
    setToolTip(cellTexts().join(QStringLiteral("  ")));
    updateGeometry();
    update();
}

QSize AnnouncePreview::sizeHint() const
{
    const QFont font =
        FontFields::fontFromDescription(rowStyleFont(RowStyle::Standard, m_settings));
    const QFontMetrics metrics(font);
    // The width is both margins plus each cell with a gap behind it, the last one included. A text
    // 40 wide and a picture 16 wide give 16 + 52 + 28 = 96.
    int width = 2 * Margin;
    for (const Cell& c : m_cells)
        width += (std::holds_alternative<QString>(c)
                      ? metrics.horizontalAdvance(std::get<QString>(c))
                      : int(std::get<QImage>(c).deviceIndependentSize().width())) +
                 ColumnGap;
    // The content counts as at least 16 high, so a picture fits beside a small font. With a font
    // height of 14 and 4 added by the settings this is 16 + 16 + 4 = 36.
    const int height = std::max(metrics.height(), 16) + 2 * Margin +
                       int(m_settings.integerForKey(Keys::AnnounceAddToRowHeight));
    return QSize(width, height);
}

QSize AnnouncePreview::minimumSizeHint() const
{
    // Only the width may shrink, so a long row does not force its window to be wide; what does not
    // fit is cut off at the right.
    return QSize(120, sizeHint().height());
}

void AnnouncePreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The announcement is translucent over whatever lies below it: here, a checkerboard.
    const int square = 8;
    // Squares whose column and row numbers add up to an odd number are grey: the one at (8, 0) is,
    // the one at (8, 8) is white.
    for (int y = 0; y < height(); y += square)
        for (int x = 0; x < width(); x += square)
            p.fillRect(x, y, square, square,
                       (x / square + y / square) % 2 ? QColor(0xd8, 0xd8, 0xd8) : Qt::white);
    // Painted over the checkerboard and under the cells, so that the opacity of the background can
    // be seen.
    p.fillRect(rect(), backgroundColor(m_settings));

    const QFont font =
        FontFields::fontFromDescription(rowStyleFont(RowStyle::Standard, m_settings));
    p.setFont(font);
    p.setPen(toQColor(rowStyleColor(RowStyle::Standard, m_settings)));
    const QFontMetrics metrics(font);
    int x = Margin;
    const QRect row = rect().adjusted(0, Margin, 0, -Margin);
    for (const Cell& c : m_cells) {
        if (std::holds_alternative<QString>(c)) {
            const QString& text = std::get<QString>(c);
            const int w = metrics.horizontalAdvance(text);
            p.drawText(QRect(x, row.top(), w + 1, row.height()), Qt::AlignVCenter | Qt::AlignLeft,
                       text);
            x += w + ColumnGap;
        } else {
            const QImage& image = std::get<QImage>(c);
            const QSizeF size = image.deviceIndependentSize();
            // The picture is centred by its size in logical pixels, the measure sizeHint() uses:
            // 32 pixels at a device ratio of 2 take up 16.
            p.drawImage(
                QRectF(x, row.center().y() - size.height() / 2, size.width(), size.height()),
                image);
            x += int(size.width()) + ColumnGap;
        }
    }
}
