#pragma once

// The announcement's top-level window: frameless and translucent, its background painted in
// one colour whose alpha is the window's opacity, the table filling it and a small close button
// at the top right that shows while the pointer is over the window. A close request is
// reported through closing() before the window hides. Of an announcement larger than the
// screens the native window holds only the part on them, the rest of its content lying beyond
// its edges where it would be.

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

    // The client rectangle the announcement takes (which may reach beyond the screens), and
    // the part of it the native window gets. Until the window is moved or resized otherwise;
    // from then on, and before the first call, both are its geometry.
    void setAnnouncedGeometry(const QRect& announced, const QRect& shown);
    QRect announcedGeometry() const;

Q_SIGNALS:
    void closing();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool isAnnounced() const;
    void layOutContent();

    AutoHighlightView* m_content;
    AnnounceView* m_view;
    QToolButton* m_closeButton;
    QColor m_background{255, 255, 255, 230};
    QRect m_announced;
    QRect m_shown;
};
