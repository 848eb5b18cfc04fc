/*
 * Saves a file by way of a temporary one in the same folder. write() checks the target, fills and
 * syncs the temporary file and leaves it open; commit() or commitKeepingDisplaced() then closes it
 * and puts it in place through replace(). The object's state is which files it still has to clean
 * up: m_fd and m_temporary for the uncommitted file, m_displaced for an old version swapped out.
 * Errors go through fail(), which records them and cancels, and the destructor removes whatever is
 * left under either name.
 */
#include "platform/atomicfile.h"

#include "platform/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

AtomicFile::Fault& fault()
{
    static AtomicFile::Fault f;
    return f;
}

// rename() would replace a symbolic link itself, so the link is resolved first.
// canonicalFilePath() is empty when the link points to nothing; then the link's immediate target
// is used, and the save creates that file.
QString resolved(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
        return info.symLinkTarget();
    }
    return QFileInfo(path).absoluteFilePath();
}

// Asked in addition to access(), which lets root write regardless of the mode. 0444 & 0222 is 0,
// so that file counts as read-only; 0644 leaves 0200 and does not.
bool hasNoWriteBit(mode_t mode)
{
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

int currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return int(mask);
}

constexpr qint64 LeftoverAgeSeconds = 60;

// Whether a leftover may go: a regular file of ours that nobody wrote to for a while.
bool isStale(const QByteArray& path)
{
    struct stat st
    {
    };
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return ::time(nullptr) - st.st_mtim.tv_sec >= LeftoverAgeSeconds;
}

} // namespace

// For the target "list.txt" (8 characters) a match such as ".list.txt.aB3xY9" has 1 + 8 + 1 + 6 =
// 16. The length is compared first, which keeps the slices and indexes below in range.
bool AtomicFile::isLeftoverName(QStringView name, QStringView targetName)
{
    // "." + the target's name + "." + the six characters mkostemp puts in.
    if (name.size() != targetName.size() + 8 || !name.startsWith(u'.') ||
        name.sliced(1, targetName.size()) != targetName || name.at(targetName.size() + 1) != u'.')
        return false;
    for (const QChar c : name.last(6))
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    return true;
}

int AtomicFile::removeLeftoverFiles(const QStringList& paths)
{
    int removed = 0;
    for (const QString& path : paths) {
        const QByteArray native = QFile::encodeName(path);
        if (!isStale(native) || ::unlink(native.constData()) != 0)
            continue;
        ++removed;
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("AtomicFile: Removed '%1', left by a save that was interrupted")
                   .arg(path);
    }
    return removed;
}

int AtomicFile::removeLeftovers(const QString& target)
{
    static QMutex mutex;
    static QSet<QString> done;
    const QFileInfo info(target);
    const QString path = info.absoluteFilePath();
    {
        // The lock covers only the set, not the slow folder listing. The target is noted before
        // the listing, so a second caller returns 0 even while the first is still at work.
        const QMutexLocker lock(&mutex);
        if (done.contains(path))
            return 0;
        done.insert(path);
    }
    const QString name = info.fileName();
    QStringList found;
    // The filter is only a first sieve: its question marks match any character, and wildcards in
    // the target's own name act as wildcards too. isLeftoverName then compares literally.
    for (const QString& entry : QDir(info.absolutePath())
                                    .entryList({u'.' + name + QStringLiteral(".??????")},
                                               QDir::Files | QDir::Hidden | QDir::System))
        if (isLeftoverName(entry, name))
            found.append(info.absolutePath() + u'/' + entry);
    return removeLeftoverFiles(found);
}

AtomicFile::AtomicFile(const QString& path) : m_target(resolved(path)) {}

AtomicFile::~AtomicFile()
{
    cancel();
    discardDisplaced();
}

void AtomicFile::discardDisplaced()
{
    if (!m_displaced.isEmpty())
        ::unlink(QFile::encodeName(m_displaced).constData());
    m_displaced.clear();
}

void AtomicFile::setFaultForTesting(Fault f)
{
    fault() = std::move(f);
}

int AtomicFile::injected(Step step) const
{
    return fault() ? fault()(step) : 0;
}

// Callers pass errno by value, so the close and unlink in cancel() cannot change the number
// reported. Returns false so that a caller can return the call itself.
bool AtomicFile::fail(int error, const QString& what)
{
    m_error = error;
    const QString text = QString::fromLocal8Bit(std::strerror(error));
    m_errorString = what.isEmpty() ? text : what + QStringLiteral(": ") + text;
    cancel();
    return false;
}

// May be called at any time and repeatedly. After a successful commit m_temporary is empty, so
// nothing is unlinked.
void AtomicFile::cancel()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlink(QFile::encodeName(m_temporary).constData());
    m_temporary.clear();
}

bool AtomicFile::write(QByteArrayView bytes)
{
    cancel();
    const QFileInfo info(m_target);
    const QByteArray target = QFile::encodeName(m_target);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    struct stat old
    {
    };
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return fail(EISDIR);
    if (exists && !S_ISREG(old.st_mode))
        return fail(EINVAL, QStringLiteral("not a regular file"));
    if (exists && (hasNoWriteBit(old.st_mode) || ::access(target.constData(), W_OK) != 0))
        return fail(EACCES, QStringLiteral("the file is read-only"));
    struct stat dir
    {
    };
    if (::stat(folder.constData(), &dir) != 0)
        return fail(errno);
    if (hasNoWriteBit(dir.st_mode) || ::access(folder.constData(), W_OK) != 0)
        return fail(EACCES, QStringLiteral("its folder is read-only"));

    removeLeftovers(m_target);
    // The new file must be in the target's folder because rename() cannot cross file systems.
    QByteArray pattern = folder + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX";
    if (const int e = injected(Step::Create))
        return fail(e);
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0)
        return fail(errno);
    // mkostemp has replaced the six X's in pattern, so the real name is known only now.
    m_temporary = QFile::decodeName(pattern);

    // The old file's mode and owner, or what a new file would get.
    const mode_t mode = exists ? (old.st_mode & 07777) : mode_t(0666 & ~currentUmask());
    // mkostemp creates the file with mode 0600, and fchmod does not apply the umask. For a new
    // file it is therefore applied by hand above: 0666 with umask 022 gives 0644.
    if (::fchmod(m_fd, mode) != 0)
        return fail(errno);
    if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
        ::fchown(m_fd, old.st_uid, old.st_gid) != 0)
        return fail(errno, QStringLiteral("the owner of the file cannot be kept"));

    qsizetype done = 0;
    // A write may take only part of the bytes: if 4096 of 10000 are taken, the next call offers
    // the remaining 5904. An interrupted call is repeated, and a result of 0, which sets no errno,
    // is reported as EIO. Empty input skips the loop and gives an empty file.
    while (done < bytes.size()) {
        if (const int e = injected(Step::Write))
            return fail(e);
        const ssize_t n = ::write(m_fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : EIO);
        done += n;
    }
    if (const int e = injected(Step::Sync))
        return fail(e);
    // The contents must be on the disk before the rename, or a crash could leave the target's name
    // on incomplete data.
    if (::fsync(m_fd) != 0)
        return fail(errno);
    return true;
}

bool AtomicFile::commit()
{
    bool swapped = false;
    return replace(false, &swapped);
}

bool AtomicFile::commitKeepingDisplaced(bool* swapped)
{
    return replace(true, swapped);
}

bool AtomicFile::replace(bool keepDisplaced, bool* swapped)
{
    *swapped = false;
    if (m_fd < 0)
        return fail(EBADF);
    const int fd = m_fd;
    // Forgotten before the close, because Linux gives up the descriptor even when close reports an
    // error; cancel() must not close the number again.
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(errno);
    if (const int e = injected(Step::Rename))
        return fail(e);
    const QByteArray from = QFile::encodeName(m_temporary);
    const QByteArray to = QFile::encodeName(m_target);
    // An exchange needs both names to exist, so a target that is not there yet also ends in the
    // plain rename below, with *swapped left false.
    if (keepDisplaced &&
        ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        *swapped = true;
        // An older displaced file goes first, since its name is about to be overwritten. The
        // temporary name now holds the old contents, and m_displaced takes it over.
        discardDisplaced();
        m_displaced = m_temporary;
    } else if (::rename(from.constData(), to.constData()) != 0) {
        return fail(errno);
    }
    // Must be empty from here on: after a swap it equals m_displaced, and cancel() would delete
    // the old version.
    m_temporary.clear();
    syncFolder();
    return true;
}

bool AtomicFile::swapBack()
{
    if (m_displaced.isEmpty())
        return false;
    return ::renameat2(AT_FDCWD, QFile::encodeName(m_displaced).constData(), AT_FDCWD,
                       QFile::encodeName(m_target).constData(), RENAME_EXCHANGE) == 0;
}

void AtomicFile::syncFolder() const
{
    // The rename itself is on the disk once the folder is.
    const int dir = ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is passed over; the rename has already taken effect, so the
    // commit still succeeds.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bool AtomicFile::writeFile(const QString& path, QByteArrayView bytes, QString* errorString,
                           int* error)
{
    AtomicFile file(path);
    const bool ok = file.write(bytes) && file.commit();
    // Both outputs are written only on failure, and each may be null.
    if (!ok) {
        if (errorString)
            *errorString = file.errorString();
        if (error)
            *error = file.error();
    }
    return ok;
}
