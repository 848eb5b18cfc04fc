#pragma once

// Faults for the tests of every write: a small disk that fills up (a tmpfs mounted for the
// test where the machine allows it), a write step that fails with a given error number (the
// seam of AtomicFile, which works everywhere), and a child process to kill in mid-save.

#include "platform/atomicfile.h"

#include <QString>
#include <memory>

class SmallDisk
{
public:
    // A tmpfs of that many bytes at the (empty) folder; nothing where mounting is not allowed.
    static std::unique_ptr<SmallDisk> mount(const QString& folder, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const QString& path() const { return m_path; }
    // Takes every byte left with a file of its own; true once a write failed for lack of room.
    bool fill();

private:
    explicit SmallDisk(const QString& path) : m_path(path) {}
    QString m_path;
};

// Makes the given step of every AtomicFile fail with the error number while it lives.
class ScopedWriteFault
{
public:
    ScopedWriteFault(AtomicFile::Step step, int error);
    explicit ScopedWriteFault(AtomicFile::Fault fault);
    ~ScopedWriteFault();
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
};

// The files beside the path whose names begin with its name, other than itself: what a write
// left behind.
QStringList leftoversBeside(const QString& path);
