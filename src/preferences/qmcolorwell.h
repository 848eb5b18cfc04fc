#pragma once

// A colour well: a button showing a colour that, when clicked, becomes the one active well of
// its colour panel. Every colour the user picks in the panel goes into the active well and is
// announced by colorChanged(). allowsAlpha decides whether the panel offers opacity. The
// wells of a window share one panel (QMColorPanel), which the window owns. A well's description
// and tooltip say its colour ("#1E90FF", "#000000, opacity 80%").

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPushButton>

class QColorDialog;
class QMColorWell;

class QMColorPanel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~QMColorPanel() override;

    // The panel's dialog, made on the first activation of a well; none before.
    QColorDialog* dialog() const;

    // Makes the well the panel's active one (the only one when exclusive), offers opacity as
    // the well allows, and brings the dialog to the front with the well's colour.
    void activate(QMColorWell& well, bool exclusive);
    bool isActive(const QMColorWell& well) const;
    void deactivate(QMColorWell& well);
    // The well goes: it is forgotten without touching the others, which may be gone already.
    void forget(const QMColorWell& well);

private:
    QPointer<QColorDialog> m_dialog;
    QList<QPointer<QMColorWell>> m_active;
};

class QMColorWell : public QPushButton
{
    Q_OBJECT

public:
    explicit QMColorWell(QMColorPanel& panel, QWidget* parent = nullptr);
    ~QMColorWell() override;

    bool allowsAlpha() const { return m_allowsAlpha; }
    void setAllowsAlpha(bool allowsAlpha) { m_allowsAlpha = allowsAlpha; }

    QColor color() const { return m_color; }
    // Shows a colour without announcing it (filling the window from the settings).
    void setColor(const QColor& color);

    // See QMColorPanel::activate.
    void activate(bool exclusive);
    bool isActive() const;
    void deactivate();
    // The colour as the well says it.
    static QString colorText(const QColor& color);


Q_SIGNALS:
    // The user picked a colour for this well in the panel.
    void colorChanged();

private:
    friend class QMColorPanel;
    void takeColorFromPanel(const QColor& color);
    void updateSwatch();

    // Gone before the well when the window takes both down.
    QPointer<QMColorPanel> m_panel;
    QColor m_color;
    bool m_allowsAlpha = false;
};
