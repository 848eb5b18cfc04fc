#pragma once

// The announcement's top-level window: frameless and translucent, its background painted in
// one colour whose alpha is the window's opacity, the table filling it and a small close button
// at the top right that shows while the pointer is over the window. A close request is
// reported through closing() before the window hides.

#include <QColor>
#include <QWidget>

class AnnounceView;
class AutoHighlightView;
class QToolButton;

class AnnounceWindow : public QWidget
{
    Q_OBJECT

public:
    explicit AnnounceWindow(QWidget* parent = nullptr);

    AnnounceView* view() const { return m_view; }
    AutoHighlightView* content() const { return m_content; }
    QToolButton* closeButton() const { return m_closeButton; }

    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);

Q_SIGNALS:
    void closing();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void placeCloseButton();

    AutoHighlightView* m_content;
    AnnounceView* m_view;
    QToolButton* m_closeButton;
    QColor m_background{255, 255, 255, 230};
};
