#pragma once

// Hands the memory the program has freed back to the system. The allocator keeps freed memory
// for reuse, and after the large refreshes of a program that runs for months (a new day, the
// address book read again: a whole list of events replaced and sorted anew) most of it is
// never asked for again, so resident memory would stay at the highest it ever was and creep
// up as the heap fragments. A release is asked for after each such refresh and done once,
// when the event loop is free again, however many requests came in between.

#include <QObject>
#include <QTimer>
#include <functional>

class MemoryRelease : public QObject
{
    Q_OBJECT

public:
    explicit MemoryRelease(QObject* parent = nullptr);

    // What a release does; the real one trims the C library's heap. Tests count the calls.
    void setReleaser(std::function<void()> releaser) { m_release = std::move(releaser); }
    static void releaseFreedMemory();

    void request();
    bool isPending() const { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_release = &MemoryRelease::releaseFreedMemory;
};
