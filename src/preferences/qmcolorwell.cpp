#include "preferences/qmcolorwell.h"

#include <QColorDialog>
#include <QPainter>

QMColorPanel::~QMColorPanel() = default;

QColorDialog* QMColorPanel::dialog() const
{
    return m_dialog;
}

void QMColorPanel::activate(QMColorWell& well, bool exclusive)
{
    if (!m_dialog) {
        // Parented to the well's window, so that it goes when the window goes.
        m_dialog = new QColorDialog(well.window());
        m_dialog->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
        m_dialog->setWindowTitle(QMColorWell::tr("Colors"));
        connect(m_dialog, &QColorDialog::currentColorChanged, this, [this](const QColor& color) {
            for (const QPointer<QMColorWell>& active : std::as_const(m_active))
                if (active)
                    active->takeColorFromPanel(color);
        });
    }
    m_dialog->setOption(QColorDialog::ShowAlphaChannel, well.allowsAlpha());

    if (exclusive) {
        const auto others = m_active;
        for (const QPointer<QMColorWell>& other : others)
            if (other && other != &well)
                other->deactivate();
    }
    if (!isActive(well))
        m_active.append(&well);
    well.updateSwatch();
    {
        const QSignalBlocker blocker(m_dialog);
        m_dialog->setCurrentColor(well.color());
    }
    m_dialog->show();
    m_dialog->raise();
}

bool QMColorPanel::isActive(const QMColorWell& well) const
{
    return m_active.contains(&well);
}

void QMColorPanel::deactivate(QMColorWell& well)
{
    forget(well);
    m_active.removeAll(nullptr);
    well.updateSwatch();
}

void QMColorPanel::forget(const QMColorWell& well)
{
    m_active.removeIf([&](const QPointer<QMColorWell>& p) { return p.data() == &well; });
}

QMColorWell::QMColorWell(QMColorPanel& panel, QWidget* parent)
    : QPushButton(parent), m_panel(&panel)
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
    if (m_panel)
        m_panel->forget(*this);
}

void QMColorWell::setColor(const QColor& color)
{
    m_color = color;
    updateSwatch();
}

bool QMColorWell::isActive() const
{
    return m_panel && m_panel->isActive(*this);
}

void QMColorWell::deactivate()
{
    if (m_panel)
        m_panel->deactivate(*this);
}

void QMColorWell::activate(bool exclusive)
{
    if (m_panel)
        m_panel->activate(*this, exclusive);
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
