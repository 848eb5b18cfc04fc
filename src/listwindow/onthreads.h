#pragma once

// A step of the list's sorts split over a few threads, this one among them, for the steps
// over many events whose parts depend on each event alone.

#include <QThread>
#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

// Runs work(0) to work(threads - 1), each on a thread of its own, work(0) on this one.
inline void onThreads(size_t threads, const std::function<void(size_t)>& work)
{
    std::vector<std::thread> others;
    for (size_t t = 1; t < threads; ++t)
        others.emplace_back(work, t);
    work(0);
    for (std::thread& thread : others)
        thread.join();
}

// Below this many events a step is quick on one thread, and threads would cost more than
// they save.
inline constexpr size_t ThreadsFrom = 20000;

// How many threads a step over `count` events takes: one below ThreadsFrom, else one per
// processor this process may run on, at most eight.
inline size_t threadsFor(size_t count)
{
    return count < ThreadsFrom ? 1 : size_t(std::clamp(QThread::idealThreadCount(), 1, 8));
}
