#pragma once

// Work a start may leave until the first window is on the screen (opening GNOME's books,
// which can mean starting EDS over D-Bus): parts hand it in while the application starts, the
// desktop releases it once the announcement is painted, and each piece then runs on a later
// turn of the event loop, in the order given. Work handed in after the release runs on the
// next turn. A part that has no DeferredStart (the print) does the work at once.

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class DeferredStart : public QObject
{
    Q_OBJECT

public:
    explicit DeferredStart(QObject* parent = nullptr);

    // Runs work once released, unless context was destroyed by then.
    void defer(QObject* context, std::function<void()> work);
    void release();
    bool isReleased() const { return m_released; }

private:
    static void schedule(QObject* context, std::function<void()> work);

    struct Piece
    {
        QPointer<QObject> context;
        std::function<void()> work;
    };
    std::vector<Piece> m_waiting;
    bool m_released = false;
};
