#include "platform/deferredstart.h"

#include <QMetaObject>

DeferredStart::DeferredStart(QObject* parent) : QObject(parent) {}

void DeferredStart::schedule(QObject* context, std::function<void()> work)
{
    // Queued on the context: a piece never runs inside the paint that released it, and not
    // at all once its part is gone.
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

void DeferredStart::defer(QObject* context, std::function<void()> work)
{
    if (m_released) {
        schedule(context, std::move(work));
        return;
    }
    m_waiting.push_back({context, std::move(work)});
}

void DeferredStart::release()
{
    if (std::exchange(m_released, true))
        return;
    for (Piece& piece : std::exchange(m_waiting, {}))
        if (piece.context)
            schedule(piece.context, std::move(piece.work));
}
