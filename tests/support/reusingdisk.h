#pragma once

// A folder on a file system that gives a freed inode number to the next new file at once, as
// ext4 and XFS do (tmpfs does not, so tests there cannot see a file taken for another): a
// small ext4 image made and mounted for the test where the machine allows it, else a folder
// in the build folder when its file system is seen doing it.

#include <QString>
#include <QTemporaryDir>
#include <memory>

class ReusingDisk
{
public:
    // fineTimes false: the image keeps times in whole seconds (inodes of 128 bytes), so that
    // two files can have the very same stamp; only an image can give that. Nothing, with why,
    // where neither way is open.
    static std::unique_ptr<ReusingDisk> make(QString* why, bool fineTimes = true);
    ~ReusingDisk();
    ReusingDisk(const ReusingDisk&) = delete;
    ReusingDisk& operator=(const ReusingDisk&) = delete;

    // An empty folder on that file system.
    const QString& path() const { return m_path; }
    // "an ext4 image" or "the build folder (ext4)", for the log of a test.
    const QString& kind() const { return m_kind; }

    // Whether a file made after one was removed in the folder gets its inode number.
    static bool reusesInodes(const QString& folder);

private:
    ReusingDisk() = default;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_mountPoint;
    QString m_path;
    QString m_kind;
};
