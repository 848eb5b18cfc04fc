/*
 * Checks that a watch on a window calls its callback once, whether the window is painted, never
 * shown or destroyed early, and not at all once the owner is gone. The callback must come from the
 * event loop, not from inside watch().
 */
#include "announcewindow/firstpaintwatch.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <memory>

namespace {

// Counts its paints, so that a test can tell whether the callback came after one.
struct CountingWindow : QWidget
{
    int paints = 0;
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::red);
    }
};

} // namespace

class TestFirstPaintWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void callsBackOnceAfterTheFirstPaint()
    {
        QObject owner;
        CountingWindow window;
        window.resize(100, 60);
        window.show();
        int calls = 0;
        // Starts at -1, so a callback that never ran cannot pass for one that saw no paint.
        int paintsSeen = -1;
        FirstPaintWatch::watch(window, owner, [&] {
            ++calls;
            paintsSeen = window.paints;
        });
        QCOMPARE(calls, 0);
        QTRY_COMPARE(calls, 1);
        QVERIFY(paintsSeen >= 1);
        // Later paints call nobody.
        window.repaint();
        window.update();
        QTest::qWait(20);
        // A repaint and an update have both been through by now, yet the count stays at one.
        QCOMPARE(calls, 1);
    }

    void callsBackOnTheNextTurnForAWindowNotShown()
    {
        QObject owner;
        CountingWindow window;
        int calls = 0;
        FirstPaintWatch::watch(window, owner, [&] { ++calls; });
        QCOMPARE(calls, 0);
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
        QCOMPARE(window.paints, 0);
    }

    void callsBackWhenTheWindowGoesBeforeItsPaint()
    {
        QObject owner;
        auto window = std::make_unique<CountingWindow>();
        window->show();
        int calls = 0;
        FirstPaintWatch::watch(*window, owner, [&] { ++calls; });
        // The window is destroyed before the event loop has run, so the callback must not depend
        // on a paint.
        window.reset();
        QTRY_COMPARE(calls, 1);
    }

    void callsNobodyOnceItsOwnerIsGone()
    {
        auto owner = std::make_unique<QObject>();
        CountingWindow window;
        int calls = 0;
        FirstPaintWatch::watch(window, *owner, [&] { ++calls; });
        owner.reset();
        // Gives a pending callback its chance to run; without this the count would be zero in any
        // case.
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
    }
};

QTEST_MAIN(TestFirstPaintWatch)
#include "tst_firstpaintwatch.moc"
