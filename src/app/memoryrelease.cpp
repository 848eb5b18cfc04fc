#include "app/memoryrelease.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

MemoryRelease::MemoryRelease(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_release)
            m_release();
    });
}

void MemoryRelease::releaseFreedMemory()
{
#if defined(__GLIBC__)
    // Returns the free pages of every arena, not only the top of the main heap.
    ::malloc_trim(0);
#endif
}

void MemoryRelease::request()
{
    if (!m_timer.isActive())
        m_timer.start();
}
