#pragma once

// A colour well: a button showing a colour that, when clicked, becomes the one active well of
// the shared colour panel. Every colour the user picks in the panel goes into the active well
// and is announced by colorChanged(). allowsAlpha decides whether the panel offers opacity.
// Its description and tooltip say the colour ("#1E90FF", "#000000, opacity 80%").

#include <QColor>
#include <QPointer>
#include <QPushButton>

class QColorDialog;

class QMColorWell : public QPushButton
{
    Q_OBJECT

public:
    explicit QMColorWell(QWidget* parent = nullptr);
    ~QMColorWell() override;

    bool allowsAlpha() const { return m_allowsAlpha; }
    void setAllowsAlpha(bool allowsAlpha) { m_allowsAlpha = allowsAlpha; }

    QColor color() const { return m_color; }
    // Shows a colour without announcing it (filling the window from the settings).
    void setColor(const QColor& color);

    // Tells the panel whether to offer opacity, then makes this well the panel's active well
    // (the only one when exclusive) and brings the panel to the front with its colour.
    void activate(bool exclusive);
    bool isActive() const;
    void deactivate();

    // The shared colour panel, made on first activation; none before.
    static QColorDialog* colorPanel();
    // The colour as the well says it.
    static QString colorText(const QColor& color);

Q_SIGNALS:
    // The user picked a colour for this well in the panel.
    void colorChanged();

private:
    void takeColorFromPanel(const QColor& color);
    void updateSwatch();

    QColor m_color;
    bool m_allowsAlpha = false;
};
