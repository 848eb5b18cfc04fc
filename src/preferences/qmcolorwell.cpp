#include "preferences/qmcolorwell.h"

#include <QColorDialog>
#include <QPainter>

namespace {

QPointer<QColorDialog>& sharedPanel()
{
    static QPointer<QColorDialog> panel;
    return panel;
}

QList<QPointer<QMColorWell>>& activeWells()
{
    static QList<QPointer<QMColorWell>> wells;
    return wells;
}

} // namespace

QMColorWell::QMColorWell(QWidget* parent) : QPushButton(parent)
{
    // A plain button, which a screen reader calls one; a checkable one is read as a check box.
    // Being the panel's well shows in the swatch.
    setIconSize(QSize(36, 14));
    connect(this, &QPushButton::clicked, this, [this] { activate(true); });
    updateSwatch();
}

QMColorWell::~QMColorWell()
{
    // Not deactivate(): unchecking looks at the siblings, which may be gone already.
    activeWells().removeAll(this);
}

void QMColorWell::setColor(const QColor& color)
{
    m_color = color;
    updateSwatch();
}

QColorDialog* QMColorWell::colorPanel()
{
    return sharedPanel();
}

bool QMColorWell::isActive() const
{
    return activeWells().contains(this);
}

void QMColorWell::deactivate()
{
    activeWells().removeAll(this);
    activeWells().removeAll(nullptr);
    updateSwatch();
}

void QMColorWell::activate(bool exclusive)
{
    QPointer<QColorDialog>& panel = sharedPanel();
    if (!panel) {
        // Parented to our window, so that it goes when the window goes.
        panel = new QColorDialog(window());
        panel->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
        panel->setWindowTitle(tr("Colors"));
        connect(panel, &QColorDialog::currentColorChanged, panel, [](const QColor& color) {
            for (const QPointer<QMColorWell>& well : activeWells())
                if (well)
                    well->takeColorFromPanel(color);
        });
    }
    panel->setOption(QColorDialog::ShowAlphaChannel, m_allowsAlpha);

    if (exclusive) {
        const auto others = activeWells();
        for (const QPointer<QMColorWell>& well : others)
            if (well && well != this)
                well->deactivate();
    }
    if (!isActive())
        activeWells().append(this);
    updateSwatch();
    {
        const QSignalBlocker blocker(panel);
        panel->setCurrentColor(m_color);
    }
    panel->show();
    panel->raise();
}

void QMColorWell::takeColorFromPanel(const QColor& color)
{
    QColor picked = color;
    if (!m_allowsAlpha)
        picked.setAlpha(255);
    if (picked == m_color)
        return;
    setColor(picked);
    Q_EMIT colorChanged();
}

void QMColorWell::updateSwatch()
{
    const QSize size = iconSize();
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    // A checkerboard shows through a colour that is not opaque.
    const int square = 4;
    for (int y = 0; y < size.height(); y += square)
        for (int x = 0; x < size.width(); x += square)
            if ((x / square + y / square) % 2)
                p.fillRect(x, y, square, square, QColor(0xcc, 0xcc, 0xcc));
    p.fillRect(pixmap.rect(), m_color);
    if (isActive()) {
        // The well the panel's picks go into wears the selection colour round its swatch.
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.drawRect(pixmap.rect().adjusted(1, 1, -1, -1));
    } else {
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    }
    p.end();
    setIcon(pixmap);
    const QString text = colorText(m_color);
    setAccessibleDescription(text);
    setToolTip(text);
}

QString QMColorWell::colorText(const QColor& color)
{
    const QString hex = color.name(QColor::HexRgb).toUpper();
    if (color.alpha() == 255)
        return hex;
    return tr("%1, opacity %2%").arg(hex).arg(qRound(color.alphaF() * 100));
}
