#pragma once

// Calls back once a window has been painted for the first time, on the turn of the event loop
// after that paint (so the pixels are on their way to the screen), or on the next turn when
// the window is not shown at all. A window the window system never exposes still calls back,
// after a while, and so does one destroyed before its paint, so that what waits for the paint
// is never lost. Belongs to `owner` (it goes with it) and deletes itself afterwards.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

class FirstPaintWatch : public QObject
{
    Q_OBJECT

public:
    // How long an unexposed window is waited for.
    static constexpr int LongestWaitMs = 2000;

    static void watch(QWidget& window, QObject& owner, std::function<void()> then);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FirstPaintWatch(QWidget& window, QObject& owner, std::function<void()> then);
    void finish();

    QPointer<QWidget> m_window;
    std::function<void()> m_then;
    QTimer m_longest;
    bool m_done = false;
};
