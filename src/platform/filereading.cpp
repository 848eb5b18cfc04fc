/*
 * Reads a whole file after checking its status twice, first by path and then on the open
 * descriptor, and returns either the bytes or nothing with the error stored. refusal() holds the
 * rules for both checks and also supplies the error when the file outgrows the limit during
 * reading, while errnoError() translates failed system calls. The size from the status is only a
 * first guess for the buffer; the loop reads on until end of file.
 */
#include "platform/filereading.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("FileReading", text);
}

QMError readError(qint64 code, const QString& path, const QString& description)
{
    // The full path goes into the detail for the logs; the descriptions name only the file.
    return QMError(ErrorDomain::Cocoa, code, description, path);
}

QMError errnoError(int err, const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    switch (err) {
    case ENOTDIR:
        return readError(
            CocoaError::FileReadNoSuchFile, path,
            tr("“%1” could not be read: a part of its path is a file, not a folder.").arg(name));
    case ENOENT:
        return readError(
            CocoaError::FileReadNoSuchFile, path,
            tr("The file “%1” couldn’t be opened because there is no such file.").arg(name));
    case EACCES:
    case EPERM:
        return readError(CocoaError::FileReadNoPermission, path,
                         tr("“%1” could not be read: permission denied.").arg(name));
    default:
        return readError(CocoaError::FileReadUnknown, path,
                         tr("“%1” could not be read: %2.")
                             .arg(name, QString::fromLocal8Bit(std::strerror(err))));
    }
}

// Nothing when the status describes a regular file within the limit.
std::optional<QMError> refusal(const struct stat& st, const QString& path, qint64 limit)
{
    const QString name = QFileInfo(path).fileName();
    auto unknown = [&](const char* text) {
        return readError(CocoaError::FileReadUnknown, path, tr(text).arg(name));
    };
    if (S_ISDIR(st.st_mode))
        return unknown("The file “%1” couldn’t be opened because it is a folder.");
    if (S_ISFIFO(st.st_mode))
        return unknown("The file “%1” couldn’t be opened because it is a named pipe, not a "
                       "regular file.");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return unknown("The file “%1” couldn’t be opened because it is a device, not a "
                       "regular file.");
    // Catches what the tests above leave over, such as sockets.
    if (!S_ISREG(st.st_mode))
        return unknown("The file “%1” couldn’t be opened because it is not a regular file.");
    // A file of exactly the limit passes. The message counts in whole megabytes, rounded down.
    if (st.st_size > limit)
        return readError(CocoaError::FileReadTooLarge, path,
                         tr("The file “%1” couldn’t be opened because it is larger than %2 MB.")
                             .arg(name)
                             .arg(limit / (1024 * 1024)));
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> FileReading::readRegularFile(const QString& path, qint64 limit,
                                                       QMError* error)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st
    {
    };
    // Look before opening: opening a pipe or a device can block or have effects of its own.
    if (path.isEmpty() || ::stat(native.constData(), &st) != 0) {
        // An empty path skips stat(), which leaves errno without meaning, so ENOENT is given
        // instead.
        setError(error, errnoError(path.isEmpty() ? ENOENT : errno, path));
        return std::nullopt;
    }
    if (auto refused = refusal(st, path, limit)) {
        setError(error, *refused);
        return std::nullopt;
    }
    // The path may have been replaced since; non-blocking open and a second look on the
    // descriptor make sure that what is read is what was checked.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        setError(error, errnoError(errno, path));
        return std::nullopt;
    }
    // Closes the descriptor on every return from here on.
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0) {
        setError(error, errnoError(errno, path));
        return std::nullopt;
    }
    if (auto refused = refusal(st, path, limit)) {
        setError(error, *refused);
        return std::nullopt;
    }

    QByteArray data;
    // The extra byte leaves room for the read that reports end of file: a file of 100 bytes gets a
    // buffer of 101 and needs no growing.
    data.resize(qsizetype(st.st_size) + 1);
    qint64 filled = 0;
    for (;;) {
        if (filled == data.size()) {
            // The file grew while being read; never beyond the limit.
            if (filled > limit) {
                // With the grown size in the status refusal() is certain to return an error, so it
                // can be dereferenced.
                st.st_size = filled;
                setError(error, *refusal(st, path, limit));
                return std::nullopt;
            }
            // One byte above the limit is enough to prove the file too large. With a limit of
            // 10000, a full buffer of 101 grows to 4298 and then to 10001. It always grows here,
            // so read() is never asked for 0 bytes and a result of 0 means end of file.
            data.resize(qMin<qint64>(limit + 1, filled * 2 + 4096));
        }
        const ssize_t n = ::read(fd, data.data() + filled, size_t(data.size() - filled));
        if (n < 0) {
            // A signal interrupted the call before anything was read, so it is repeated.
            if (errno == EINTR)
                continue;
            setError(error, errnoError(errno, path));
            return std::nullopt;
        }
        if (n == 0)
            break;
        filled += n;
    }
    if (filled > limit) {
        st.st_size = filled;
        setError(error, *refusal(st, path, limit));
        return std::nullopt;
    }
    // Cuts off the unused rest of the buffer; an empty file gives an empty array, not nullopt.
    data.resize(filled);
    return data;
}
