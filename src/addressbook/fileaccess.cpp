/*
 * Reads whole files or byte ranges so that the bytes returned belong to one state of the file,
 * told by a stamp made from its stat data. The path form of read() becomes the FileLocation form,
 * which opens, stamps, lets readExpected() fetch the bytes and starts over when their number does
 * not match the stamp. Folders makes such locations for many files and must outlive the reads that
 * use them, since it owns the folder descriptors. The stamp of a ReadResult can later go to
 * readRange(), which refuses a file whose stamp differs.
 */
#include "addressbook/fileaccess.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace FileAccess {

namespace {

FileStamp fromStat(const struct stat& st)
{
    FileStamp s;
    s.size = st.st_size;
    // The cast comes before the multiplication so that it is done in 64 bits: 2 s and 5 ns give
    // 2000000005.
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    s.inode = st.st_ino;
    s.device = st.st_dev;
    return s;
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// A failed open leaves -1 in m_fd, which callers see through fd() and the destructor skips.
Descriptor::Descriptor(const QString& path)
    : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
{
}

Descriptor::~Descriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Hands the descriptor to the caller, who must close it; the -1 left behind keeps the destructor
// from closing it as well.
int Descriptor::release()
{
    return std::exchange(m_fd, -1);
}

std::optional<FileStamp> stamp(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return fromStat(st);
}

std::optional<FileStamp> stamp(int fd)
{
    struct stat st;
    // Unlike the path form, this one does not look at the file type.
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return fromStat(st);
}

ReadResult read(const QString& path, qint64 maximumSize, bool keepOpen)
{
    // openat() ignores the folder when the path is absolute, so AT_FDCWD matters only for a
    // relative one. The false makes the other read() look at the type before it opens.
    return read(FileLocation{AT_FDCWD, QFile::encodeName(path), false}, maximumSize, keepOpen);
}

namespace {

// Reads the file's bytes, expected to be `size`: one read of a byte more than that tells
// both the end and a file that grew meanwhile. Nothing when the bytes are not `size` (the
// file changed while it was read); the error is set when a read failed.
std::optional<QByteArray> readExpected(int fd, qint64 size, ReadResult& r)
{
    // With a size of 5 the buffer holds 6 bytes: getting 5 is a match, getting 6 means the file
    // grew, and an end before 5 means it shrank. A size of 0 still asks for one byte.
    QByteArray bytes(qsizetype(size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        // A signal came before any byte was read; got is unchanged, so the same read is made
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            r.error = QStringLiteral("could not be read: %1").arg(errorText(errno));
            return std::nullopt;
        }
        if (n == 0)
            break;
        got += n;
        // A regular file reads short only at its end: no further call to learn it.
        if (got == size)
            break;
    }
    if (got != size)
        return std::nullopt;
    bytes.truncate(got);
    return bytes;
}

} // namespace

ReadResult read(const FileLocation& where, qint64 maximumSize, bool keepOpen)
{
    ReadResult r;
    // The type is known before anything is opened: opening a device can have effects of its
    // own. A folder's listing that says "regular file" spares the look.
    struct stat first;
    // The flag 0 follows links, so the type of the target counts. When the look itself fails, the
    // open below is still tried and reports its own error.
    if (!where.listedRegular && ::fstatat(where.folder, where.name.constData(), &first, 0) == 0 &&
        !S_ISREG(first.st_mode)) {
        r.error = QStringLiteral("is not a regular file");
        return r;
    }
    // Each attempt opens the name anew, so a file that a rename put in its place is read with its
    // own size and stamp.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Descriptor file(::openat(where.folder, where.name.constData(),
                                 O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        if (file.fd() < 0) {
            // errno is saved before the text is built, as later calls may change it. Only a failed
            // open sets errorNumber, which lets a caller tell a missing file (ENOENT) from other
            // errors.
            r.errorNumber = errno;
            r.error = QStringLiteral("could not be opened: %1").arg(errorText(r.errorNumber));
            return r;
        }
        // The stamp is taken before the bytes: a change while they are read gives the file a
        // later one, so that whoever compares stamps reads it again.
        struct stat st;
        if (::fstat(file.fd(), &st) != 0) {
            r.error = QStringLiteral("could not be examined: %1").arg(errorText(errno));
            return r;
        }
        // Asked again of the open file: the listing may be out of date, or the name may lead to
        // something else since the look above.
        if (!S_ISREG(st.st_mode)) {
            r.error = QStringLiteral("is not a regular file");
            return r;
        }
        // A file of exactly maximumSize passes. The test stands before readExpected(), which
        // allocates as many bytes as the stamp says.
        if (st.st_size > maximumSize) {
            r.error = QStringLiteral("is larger than %1 MB").arg(maximumSize / (1024 * 1024));
            return r;
        }
        std::optional<QByteArray> bytes = readExpected(file.fd(), st.st_size, r);
        // An error means that a read failed, which ends the attempts; no bytes without an error
        // means that the file changed, which starts the next one.
        if (!r.error.isEmpty())
            return r;
        if (!bytes)
            continue;
        r.bytes = std::move(*bytes);
        r.stamp = fromStat(st);
        // release() takes the descriptor from the local owner, which would close it on return. The
        // deleter closes it once the last copy of the result is gone.
        if (keepOpen)
            r.openFile = std::shared_ptr<const int>(new int(file.release()), [](const int* fd) {
                ::close(*fd);
                delete fd;
            });
        return r;
    }
    r.error = QStringLiteral("kept changing while it was read");
    return r;
}

Folders::Folders(const QStringList& paths, const std::vector<bool>& listedRegular)
    : m_listedRegular(listedRegular)
{
    m_of.reserve(size_t(paths.size()));
    // The files of one folder come one after the other: only a change of folder is looked up.
    QStringView previous;
    int previousFd = -1;
    for (const QString& path : paths) {
        // "/a/b.vcf" gives "/a". A path without a slash, or one right under the root such as
        // "/b.vcf", gives an empty folder, which cannot be opened; at() then uses the whole path.
        const QStringView folder =
            QStringView(path).first(std::max<qsizetype>(path.lastIndexOf(u'/'), 0));
        if (m_of.empty() || folder != previous) {
            const QString name = folder.toString();
            // A failed open is kept as -1 too, so that a folder that cannot be opened is tried
            // once and not for each of its files.
            auto it = m_byFolder.constFind(name);
            if (it == m_byFolder.constEnd())
                it = m_byFolder.insert(name, ::open(QFile::encodeName(name).constData(),
                                                    O_PATH | O_DIRECTORY | O_CLOEXEC));
            previous = folder;
            previousFd = *it;
        }
        m_of.push_back(previousFd);
    }
}

Folders::~Folders()
{
    for (const int fd : std::as_const(m_byFolder))
        if (fd >= 0)
            ::close(fd);
}

FileLocation Folders::at(qsizetype i, const QString& path) const
{
    // The index and path must belong together as in the list given to the constructor: only the
    // last part of the path is used with the folder's descriptor.
    const int fd = m_of[size_t(i)];
    // The list may be shorter than the paths, even empty; a file without an entry is looked at
    // before it is opened.
    const bool regular = size_t(i) < m_listedRegular.size() && m_listedRegular[size_t(i)];
    if (fd < 0)
        return {AT_FDCWD, QFile::encodeName(path), regular};
    return {fd, QFile::encodeName(path.sliced(path.lastIndexOf(u'/') + 1)), regular};
}

std::optional<QByteArray> readRange(const QString& path, const FileStamp& expected, qint64 begin,
                                    qint64 length)
{
    const Descriptor file(path);
    if (file.fd() < 0)
        return std::nullopt;
    const std::optional<FileStamp> now = stamp(file.fd());
    // The stamp is taken from the open descriptor, so the file compared is the file read even if
    // the path changes hands. With a size of 100, begin 90 and length 10 pass, and length 11 does
    // not.
    if (!now || !(*now == expected) || begin < 0 || length < 0 || begin + length > now->size)
        return std::nullopt;
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n =
            ::pread(file.fd(), bytes.data() + got, size_t(bytes.size() - got), off_t(begin + got));
        if (n < 0 && errno == EINTR)
            continue;
        // An end before the range is full means that the file was cut after the stamp was taken;
        // the part already read is dropped.
        if (n <= 0)
            return std::nullopt;
        got += n;
    }
    return bytes;
}

QString writeProblem(const QString& path)
{
    // WriteUser is left out, since it tells what the current user may do, and for root that says
    // nothing about the permission bits.
    constexpr QFile::Permissions anyWrite =
        QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const QFileInfo file(path);
    if (!file.isWritable() || !(file.permissions() & anyWrite))
        return QStringLiteral("the file is read-only");
    // The folder counts because a replacement by rename changes the folder's entries, not the old
    // file.
    const QFileInfo folder(file.absolutePath());
    if (!folder.isWritable() || !(folder.permissions() & anyWrite))
        return QStringLiteral("its folder is read-only");
    return {};
}

void inParallel(qsizetype count, const std::function<void(qsizetype)>& work)
{
    // One worker for every 64 items, within the limits: 63 items give 1, 200 give 3, and 640 give
    // 8 where the machine runs that many threads.
    const int workers =
        int(std::clamp<qsizetype>(count / 64, 1, std::min(QThread::idealThreadCount(), 8)));
    std::atomic<qsizetype> next{0};
    auto run = [&] {
        // The shared counter gives each index to one worker, so a slow item holds up only its own
        // thread. The work is called from several threads at once and must allow for that.
        for (qsizetype i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < workers; ++t)
        threads.emplace_back(run);
    // The calling thread is the first worker, hence the count from 1 above. The joins must come
    // before the return, as the threads use this function's locals by reference.
    run();
    for (std::thread& t : threads)
        t.join();
}

} // namespace FileAccess
