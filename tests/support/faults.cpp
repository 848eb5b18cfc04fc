/*
 * Makes writes fail on demand and finds the files that such a failure leaves. SmallDisk mounts a
 * tmpfs of limited size, uses up its room in fill() and detaches it when destroyed, while
 * ScopedWriteFault sets a hook in AtomicFile and clears it at its end.
 */
#include "faults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

std::unique_ptr<SmallDisk> SmallDisk::mount(const QString& folder, qint64 bytes)
{
    QDir().mkpath(folder);
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0)
        return nullptr;
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<SmallDisk>(new SmallDisk(folder));
}

SmallDisk::~SmallDisk()
{
    ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

bool SmallDisk::fill()
{
    const int fd = ::open(QFile::encodeName(m_path + QStringLiteral("/filler")).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'x');
    // The last bytes go in ever smaller pieces, down to one.
    for (qsizetype size = block.size(); size > 0;) {
        const ssize_t n = ::write(fd, block.constData(), size_t(size));
        if (n > 0 || (n < 0 && errno == EINTR))
            continue;
        if (n < 0 && errno != ENOSPC) {
            ::close(fd);
            return false;
        }
        // Each refusal for lack of room halves the piece: 4096, 2048 and so on to 1, after which 0
        // ends the loop. A write that took something is repeated at the same size.
        size /= 2;
    }
    ::close(fd);
    return true;
}

ScopedWriteFault::ScopedWriteFault(AtomicFile::Step step, int error)
{
    AtomicFile::setFaultForTesting(
        [step, error](AtomicFile::Step s) { return s == step ? error : 0; });
}

ScopedWriteFault::ScopedWriteFault(AtomicFile::Fault fault)
{
    AtomicFile::setFaultForTesting(std::move(fault));
}

ScopedWriteFault::~ScopedWriteFault()
{
    // This clears the hook instead of bringing back an earlier one, so an inner fault that ends
    // also ends an outer one.
    AtomicFile::setFaultForTesting({});
}

QStringList leftoversBeside(const QString& path)
{
    const QFileInfo info(path);
    QStringList found;
    for (const QString& name :
         QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name != info.fileName() && name.contains(info.fileName()))
            found.append(name);
    return found;
}
