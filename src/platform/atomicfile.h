#pragma once

// Replaces a file as a whole or not at all. The bytes go to a new hidden file beside the
// target, which is written, flushed to the disk and only then renamed over the old one; every
// step (create, write, set mode and owner, sync, close, rename) is checked, and on any failure
// the new file is removed and the old one stays as it was, with an error in the system's words
// ("No space left on device"). The new file gets the old one's mode and owner; when the owner
// cannot be kept, or the file or its folder has no write permission at all (even for root),
// nothing is written. A symbolic link is followed: the file it points to is replaced.
//
// The two steps are apart so that a caller can look at the old file once more between them,
// when the new one is already on the disk.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>

class AtomicFile
{
public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile(); // removes a new file that was not committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The file replaced: the target of the path's symbolic links.
    const QString& target() const { return m_target; }

    // Writes the new file and syncs it; false with the error on any failure.
    bool write(QByteArrayView bytes);
    // The new file while it is open (after a successful write, before commit or cancel).
    int handle() const { return m_fd; }
    // Renames the new file over the old one.
    bool commit();
    // Swaps the new file with the old one in one step, so that the file that was replaced can
    // still be looked at under displacedPath(): whoever replaced the old file after the last
    // look, the swap has kept that version, not thrown it away. *swapped is false where the
    // file system cannot swap; then this is commit(). The displaced file is removed with
    // discardDisplaced() or by the destructor.
    bool commitKeepingDisplaced(bool* swapped);
    const QString& displacedPath() const { return m_displaced; }
    void discardDisplaced();
    // Puts the displaced file back in place and keeps what it replaced as the displaced one.
    bool swapBack();
    void cancel();

    int error() const { return m_error; }
    QString errorString() const { return m_errorString; }

    // What an interrupted save (a kill, a crash) of a file left beside it: hidden files named
    // as this class names its new files (".NAME.XXXXXX"). isLeftoverName tells one by its name;
    // removeLeftovers removes those of the target that are regular files of this user not
    // changed for a minute (a save going on in another process is younger), once per target in
    // a process, and logs each; write() does it for its target. Returns how many it removed.
    static bool isLeftoverName(QStringView name, QStringView targetName);
    static int removeLeftovers(const QString& target);
    // The same for leftovers already found (by a listing of their folder): only those.
    static int removeLeftoverFiles(const QStringList& paths);

    // Writes and commits in one go.
    static bool writeFile(const QString& path, QByteArrayView bytes, QString* errorString,
                          int* error = nullptr);

    // Tests make a step fail with the error number the function returns (0 for none).
    enum class Step
    {
        Create,
        Write,
        Sync,
        Rename
    };
    using Fault = std::function<int(Step)>;
    static void setFaultForTesting(Fault fault);

private:
    bool fail(int error, const QString& what = {});
    bool replace(bool keepDisplaced, bool* swapped);
    void syncFolder() const;
    int injected(Step step) const;

    QString m_target;
    QString m_temporary;
    QString m_displaced;
    int m_fd = -1;
    int m_error = 0;
    QString m_errorString;
};
