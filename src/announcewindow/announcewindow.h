#pragma once

// The announcement's top-level window: a frameless panel in one colour whose alpha is the
// window's opacity, rounded with a soft edge where a compositor can show it and flat where
// none runs. The table sits inside a padding in proportion to its font; the close button,
// shown while the pointer is over the window, has a column of its own at the top right, and a
// quiet "+ N more" at the bottom says how many rows lie below what the window shows (and,
// once scrolled, "N above" how many lie above). A close request is reported through
// closing() before the window hides. The taskbar, the pager and the window switcher leave it
// out.

#include <QColor>
#include <QWidget>

class AnnounceView;
class AutoHighlightView;
class QLabel;
class QToolButton;

class AnnounceWindow : public QWidget
{
    Q_OBJECT

public:
    explicit AnnounceWindow(QWidget* parent = nullptr);

    AnnounceView* view() const { return m_view; }
    AutoHighlightView* content() const { return m_content; }
    QToolButton* closeButton() const { return m_closeButton; }
    QLabel* moreCue() const { return m_more; }

    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);
    // Whether a compositor shows the window's alpha: rounded and translucent, else flat.
    bool isComposited() const { return m_composited; }
    void setComposited(bool composited);
    // The blank inside the panel's edge and the rounding of its corners.
    void setPadding(int padding, double radius);

    // What the window adds around the table: the padding and the close button's column.
    QSize chrome() const;
    // Whether the window shows fewer rows than it has; a line below them then holds the cue,
    // taken from the rows' height.
    void setCut(bool cut);
    bool isCut() const { return m_cut; }

Q_SIGNALS:
    void closing();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void layOutContent();
    void updateCue();
    int cueHeight() const;
    int buttonColumn() const;

    AutoHighlightView* m_content;
    AnnounceView* m_view;
    QToolButton* m_closeButton;
    QLabel* m_more;
    QColor m_background{255, 255, 255, 230};
    bool m_composited = true;
    bool m_cut = false;
    int m_padding = 6;
    double m_radius = 6;
};
