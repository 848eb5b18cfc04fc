#pragma once

// Reading and checking the files of the address book. A stamp (size, modification and change
// time in nanoseconds, inode, device) tells whether a file is still the one that was read;
// reads are retried while a file changes under them and refuse anything that is not a regular
// file.

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>
#include <fcntl.h>

struct FileStamp
{
    qint64 size = -1;
    qint64 mtimeNs = 0;
    // No program can set it back, unlike the modification time: a file written, touched or
    // put in place by a rename since it was read has a later one.
    qint64 ctimeNs = 0;
    quint64 inode = 0;
    quint64 device = 0;

    bool operator==(const FileStamp& other) const = default;
    // The same file in the same state: what tells a second path to one file (a link, two
    // locations overlapping) from a file that was given an inode number freed a moment ago,
    // as ext4 and XFS do at once. Only a file's present stamp can be compared so.
    bool isSameFileAs(const FileStamp& other) const
    {
        return device == other.device && inode == other.inode && ctimeNs == other.ctimeNs;
    }
    // The same bytes of the same file, whatever was done to its name: a rename gives the file
    // a new change time, but while the file is held open (or still has a name) its inode
    // cannot be another file's.
    bool hasSameBytesAs(const FileStamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               mtimeNs == other.mtimeNs;
    }
};

namespace FileAccess {

// A hash of a file's content, to tell real changes from touches; only ever compared within
// one run.
inline size_t contentHash(QByteArrayView bytes)
{
    return std::hash<std::string_view>()(std::string_view(bytes.data(), size_t(bytes.size())));
}

struct ReadResult
{
    QByteArray bytes;
    FileStamp stamp;
    QString error; // empty when the read succeeded
    int errorNumber = 0;
    // With keepOpen, the file stays open while this (or a copy) lives: its inode cannot be
    // given to another file meanwhile, so a later stamp with the same inode is this file.
    std::shared_ptr<const int> openFile;

    bool ok() const { return error.isEmpty(); }
};

// A descriptor closed with its owner (-1 for none).
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    // Opened for reading; a named pipe does not block the open.
    explicit Descriptor(const QString& path);
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return m_fd; }
    int release();

private:
    int m_fd;
};

// The stamp of a regular file (symbolic links followed); nullopt if there is none.
std::optional<FileStamp> stamp(const QString& path);
// The stamp of an open file.
std::optional<FileStamp> stamp(int fd);
// Where a file is read from: the descriptor of its folder (AT_FDCWD for none) and its name
// there, so that the path is not looked up component by component for every file; and
// whether the folder's listing said it is a regular file, which spares a look before opening.
struct FileLocation
{
    int folder = AT_FDCWD;
    QByteArray name;
    bool listedRegular = false;
};

// The folders of many files opened once (O_PATH), for reading each file in its folder; closed
// with this. listedRegular, by the files' index, says what the folder listings said.
class Folders
{
public:
    Folders(const QStringList& paths, const std::vector<bool>& listedRegular);
    ~Folders();
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;
    FileLocation at(qsizetype i, const QString& path) const;

private:
    QHash<QString, int> m_byFolder;
    std::vector<int> m_of;
    std::vector<bool> m_listedRegular;
};

// One open, one fstat, one read and one close: the stamp is taken before the bytes are read,
// so that a change while they are read shows as a later stamp. A file that is not regular is
// refused without being opened (looked at first unless its folder's listing said it is one).
ReadResult read(const QString& path, qint64 maximumSize, bool keepOpen = false);
ReadResult read(const FileLocation& where, qint64 maximumSize, bool keepOpen = false);
// Bytes of a range, provided the file still has the expected stamp; nullopt otherwise.
std::optional<QByteArray> readRange(const QString& path, const FileStamp& expected, qint64 begin,
                                    qint64 length);
// Runs work(0) ... work(count - 1) on a few threads (the calling one among them), in no
// particular order; for reading many files at once, each of which stands alone.
void inParallel(qsizetype count, const std::function<void(qsizetype)>& work);
// Why the file could not be replaced (the file or its folder is read-only); empty if it can.
// A file or folder without any write permission counts as read-only even for root.
QString writeProblem(const QString& path);

} // namespace FileAccess
