/*
 * Finds a folder where the inode number of a deleted file goes to the next new one, and proves it
 * by trial before handing it out. make() first tries an ext4 image mounted through a loop device;
 * if that cannot be mounted and fine times are wanted, it tries a temporary folder beside the test
 * program. The object owns both the folder and the mount.
 */
#include "reusingdisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

bool run(const QString& program, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(program, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"})
            .isEmpty())
        return false;
    QProcess p;
    p.start(program, arguments);
    // The exit code means something only after a normal exit, so a crash is ruled out first;
    // running past 60 seconds also counts as failure.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString fileSystemName(const QString& folder)
{
    struct statfs fs;
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return QStringLiteral("unknown");
    switch (fs.f_type) {
    // ext2 and ext3 report this same number and so are called ext4 too.
    case 0xEF53:
        return QStringLiteral("ext4");
    case 0x58465342:
        return QStringLiteral("XFS");
    case 0x01021994:
        return QStringLiteral("tmpfs");
    case 0x9123683E:
        return QStringLiteral("btrfs");
    default:
        return QStringLiteral("type %1").arg(qulonglong(fs.f_type), 0, 16);
    }
}

quint64 newFile(const QByteArray& path)
{
    // O_EXCL refuses an existing file, so the number returned belongs to a file made just now; 0
    // stands for failure.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return 0;
    struct stat st;
    const bool ok = ::fstat(fd, &st) == 0;
    ::close(fd);
    return ok ? quint64(st.st_ino) : 0;
}

} // namespace

bool ReusingDisk::reusesInodes(const QString& folder)
{
    const QByteArray a = QFile::encodeName(folder + QStringLiteral("/.reuse-a"));
    const QByteArray b = QFile::encodeName(folder + QStringLiteral("/.reuse-b"));
    int reused = 0;
    // Another process may take the freed number between the two calls, so a single miss proves
    // nothing: three matches in five rounds are enough.
    for (int round = 0; round < 5; ++round) {
        const quint64 first = newFile(a);
        ::unlink(a.constData());
        const quint64 second = newFile(b);
        ::unlink(b.constData());
        // Two failed creations both give 0 and must not pass for a match.
        reused += first != 0 && first == second;
    }
    return reused >= 3;
}

std::unique_ptr<ReusingDisk> ReusingDisk::make(QString* why, bool fineTimes)
{
    // The constructor is private, out of reach of std::make_unique.
    std::unique_ptr<ReusingDisk> disk(new ReusingDisk);
    disk->m_dir = std::make_unique<QTemporaryDir>();
    const QString image = disk->m_dir->filePath(QStringLiteral("disk.img"));
    const QString mountPoint = disk->m_dir->filePath(QStringLiteral("mnt"));
    QDir().mkpath(mountPoint);
    QFile img(image);
    // -F makes mkfs.ext4 accept a plain file instead of a block device.
    QStringList mkfs{"-q", "-F", "-N", "4096"};
    if (!fineTimes)
        mkfs << "-I"
             << "128";
    // The comma closes the image before mkfs.ext4 opens it and yields the result of run(). A
    // failed step skips the ones after it.
    const bool mounted = img.open(QIODevice::WriteOnly) && img.resize(32 * 1024 * 1024) &&
                         (img.close(), run("mkfs.ext4", mkfs << image)) &&
                         run("mount", {"-o", "loop", image, mountPoint});
    if (mounted) {
        // Set only once mounted, since the destructor unmounts whenever this is not empty, also on
        // the failing return below.
        disk->m_mountPoint = mountPoint;
        // The root of a new ext4 holds lost+found, so an empty folder has to be one below it.
        disk->m_path = mountPoint + QStringLiteral("/files");
        disk->m_kind = fineTimes ? QStringLiteral("an ext4 image")
                                 : QStringLiteral("an ext4 image with times in seconds");
        QDir().mkpath(disk->m_path);
        if (reusesInodes(disk->m_path))
            return disk;
        *why = QStringLiteral("the ext4 image does not reuse inode numbers");
        return nullptr;
    }
    if (!fineTimes) {
        *why = QStringLiteral("no ext4 image can be mounted here (not root, or no loop device)");
        return nullptr;
    }
    // The build folder: where the test runs from.
    disk->m_dir = std::make_unique<QTemporaryDir>(QCoreApplication::applicationDirPath() +
                                                  QStringLiteral("/reusing-XXXXXX"));
    disk->m_path = disk->m_dir->path();
    const QString name = fileSystemName(disk->m_path);
    disk->m_kind = QStringLiteral("the build folder (%1)").arg(name);
    if (disk->m_dir->isValid() && reusesInodes(disk->m_path))
        return disk;
    *why = QStringLiteral("no ext4 image can be mounted and the build folder (%1) does not "
                          "reuse inode numbers")
               .arg(name);
    return nullptr;
}

ReusingDisk::~ReusingDisk()
{
    // Runs before m_dir is destroyed, so the temporary folder is removed with the mount already
    // detached. MNT_DETACH works even while a file there is still open.
    if (!m_mountPoint.isEmpty())
        ::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
}
