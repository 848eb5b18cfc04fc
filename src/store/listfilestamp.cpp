/*
 * Notes what a list file looks like on disk after a read or write, and later tells whether its
 * bytes are still those. The cheap test is a stat; the bytes are read again only when the stat
 * leaves a doubt or the caller wants them, and then a hash, if one was kept, decides.
 */
#include "store/listfilestamp.h"

#include "platform/filereading.h"

#include <QCryptographicHash>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace {

QByteArray hashOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace

std::optional<ListFileStamp::Identity> ListFileStamp::identityOf(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // Both times become whole nanoseconds: 5 s and 7 ns give 5000000007.
    return Identity{qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                    quint64(st.st_dev), quint64(st.st_ino),
                    qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

ListFileStamp ListFileStamp::of(const QString& path, const QByteArray& bytes,
                                const std::optional<Identity>& before, Contents contents)
{
    ListFileStamp stamp;
    stamp.path = path;
    if (contents == Contents::Hashed)
        stamp.hash = hashOf(bytes);
    const std::optional<Identity> now = identityOf(path);
    // The size test works even without `before`: with 100 bytes in hand and 120 on the disk the
    // stamp gets no identity, so compare() goes by the hash.
    if (now && (!before || *before == *now) && now->size == bytes.size())
        stamp.identity = now;
    return stamp;
}

ListFileStamp::Disk ListFileStamp::compare(QByteArray* bytesNow) const
{
    const std::optional<Identity> now = identityOf(path);
    if (!now) {
        struct stat st
        {
        };
        // Only ENOENT means missing; a folder at the path is Unreadable.
        const bool gone = ::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT;
        return gone ? Disk::Missing : Disk::Unreadable;
    }
    if (identity && *identity == *now && !bytesNow)
        return Disk::Same;
    QMError error;
    const std::optional<QByteArray> bytes =
        FileReading::readRegularFile(path, FileReading::ListFileLimit, &error);
    if (!bytes)
        return Disk::Unreadable;
    if (bytesNow)
        *bytesNow = *bytes;
    // Without a hash only the identity tells: any other one is taken for someone else's bytes.
    if (hash.isEmpty())
        return identity && *identity == *now ? Disk::Same : Disk::Changed;
    return hashOf(*bytes) == hash ? Disk::Same : Disk::Changed;
}
