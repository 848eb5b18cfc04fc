// The side of SingleInstance that decides: the lock, the checks of both files, and a later
// start's hand-over of its request (the running instance's side is in
// singleinstanceserver.cpp).

#include "app/singleinstance.h"

#include "platform/logging.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {
// First entry of each request; encodeRequest() puts it ahead of the file paths, so even a request
// without files carries a word.
const QString Reopen = QStringLiteral("reopen");

// The socket address of a path; false when the path does not fit into one.
bool addressOf(const QString& path, sockaddr_un* address)
{
    *address = {};
    address->sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // The zeroed structure supplies the terminating null, so one byte must stay free: with Linux's
    // 108-byte sun_path the longest path that fits has 107 bytes.
    if (native.isEmpty() || native.size() >= qsizetype(sizeof address->sun_path))
        return false;
    std::memcpy(address->sun_path, native.constData(), size_t(native.size()));
    return true;
}

const sockaddr* asSockaddr(const sockaddr_un& address)
{
    return reinterpret_cast<const sockaddr*>(&address);
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What is left of a time budget that began at `since`: 200 of 3000 milliseconds after 2800, and 0
// after 3200. It must not go negative, because poll() takes a negative timeout as "wait for ever".
int remaining(const QElapsedTimer& since, int milliseconds)
{
    return int(std::max<qint64>(0, milliseconds - since.elapsed()));
}

// Waits for the descriptor to be ready; false at the deadline.
bool await(int fd, short events, const QElapsedTimer& since, int milliseconds)
{
    for (;;) {
        pollfd p{fd, events, 0};
        // The timeout is worked out anew in each round, so signals that interrupt the wait cannot
        // stretch it past the deadline.
        const int n = ::poll(&p, 1, remaining(since, milliseconds));
        if (n < 0 && errno == EINTR)
            continue;
        // An error or a hang-up also counts as ready; the send or recv that follows then reports
        // what happened.
        return n > 0;
    }
}

// Owns one descriptor, so that every early return in forward() closes the connection. A copy would
// close the same descriptor twice, hence none is allowed. The descriptor is -1 when the socket
// could not be made; users check fd() first.
class Socket
{
public:
    Socket() : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

QString kindOf(mode_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFLNK:
        return SingleInstance::tr("a symbolic link");
    case S_IFDIR:
        return SingleInstance::tr("a folder");
    case S_IFREG:
        return SingleInstance::tr("a file");
    case S_IFSOCK:
        return SingleInstance::tr("a socket");
    default:
        return SingleInstance::tr("a special file");
    }
}
} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder.isEmpty() ? defaultFolder() : folder)
{
}

QString SingleInstance::defaultFolder()
{
    // Only the user can enter it (Qt makes a private one when XDG_RUNTIME_DIR is missing).
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleInstance::socketPath() const
{
    return m_folder + QStringLiteral("/Quillmere.socket");
}

QString SingleInstance::lockPath() const
{
    return m_folder + QStringLiteral("/Quillmere.lock");
}

// The bytes forward() sends: a serialised string list, "reopen" and then the paths. The stream
// version is fixed so that two builds with different Qt versions still read each other's requests.
QByteArray SingleInstance::encodeRequest(const QStringList& files)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << (QStringList{Reopen} + files);
    return data;
}

// Keeps the reason in m_error, logs it and hands back the role, so that claim() can refuse in a
// single return statement.
SingleInstance::Role SingleInstance::refuse(const QString& why)
{
    m_error = why;
    qCWarning(lcApp).noquote() << QStringLiteral("SingleInstance::claim: %1").arg(why);
    return Role::Refused;
}

// Returns an empty string when the file may be used, otherwise the reason for the user. lstat()
// looks at the entry itself, so a symbolic link is reported as a link even when its target would
// have the right type.
QString SingleInstance::checkOwnFile(const QString& path, unsigned type, bool mayBeMissing) const
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno == ENOENT && mayBeMissing)
            return {};
        return tr("'%1' cannot be examined: %2").arg(path, errorText(errno));
    }
    if ((st.st_mode & S_IFMT) != type)
        return tr("'%1' is %2, not %3 of Quillmere; remove it and start again")
            .arg(path, kindOf(st.st_mode), kindOf(type));
    if (st.st_uid != ::geteuid())
        return tr("'%1' belongs to another user (uid %2); remove it and start again")
            .arg(path)
            .arg(st.st_uid);
    return {};
}

// The result says whether the lock could be tried, `taken` whether this process now holds it. True
// with `taken` false means that another process has it. The descriptor stays open between calls,
// so a later round of claim() only repeats the flock().
bool SingleInstance::takeLock(bool* taken)
{
    *taken = false;
    if (m_lock < 0) {
        if (const QString why = checkOwnFile(lockPath(), S_IFREG, true); !why.isEmpty()) {
            m_error = why;
            return false;
        }
        // A flock belongs to the open file, and a child process that inherited the descriptor
        // would keep it locked after this process ended; O_CLOEXEC prevents that. O_NOFOLLOW makes
        // the open fail if a link has taken the file's place since the check.
        m_lock = ::open(QFile::encodeName(lockPath()).constData(),
                        O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        struct stat st;
        // Checks the file that was really opened, since the path may lead to another one than
        // checkOwnFile() saw.
        if (m_lock < 0 || ::fstat(m_lock, &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid()) {
            m_error =
                tr("'%1' cannot be used as the lock: %2")
                    .arg(lockPath(), m_lock < 0 ? errorText(errno) : tr("not a file of ours"));
            if (m_lock >= 0)
                ::close(m_lock);
            // Back to "not open": the next call starts over with the checks, and claim() tells a
            // refused lock file from a failed flock() by this value.
            m_lock = -1;
            return false;
        }
    }
    // Held for as long as this process runs; the kernel lets go of it when the process ends,
    // however it ends.
    if (::flock(m_lock, LOCK_EX | LOCK_NB) == 0) {
        *taken = true;
        // Read by a later start for its message when this instance does not answer. The file is
        // emptied first: writing "678" over "12345" would otherwise leave an old digit behind. A
        // failure is only logged, as the lock holds without the number.
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        if (::ftruncate(m_lock, 0) != 0 ||
            ::pwrite(m_lock, pid.constData(), size_t(pid.size()), 0) < 0)
            qCWarning(lcApp) << "SingleInstance::claim: Could not note the process in the lock";
        return true;
    }
    if (errno == EWOULDBLOCK)
        return true;
    m_error = tr("'%1' cannot be locked: %2").arg(lockPath(), errorText(errno));
    return false;
}

SingleInstance::Role SingleInstance::claim(const QStringList& files)
{
    // Paths are made absolute here because the running instance may have another working
    // directory: "a.birthdays" given in /home/u goes out as "/home/u/a.birthdays".
    QStringList absolute;
    for (const QString& file : files)
        absolute.append(QFileInfo(file).absoluteFilePath());
    const QByteArray request = encodeRequest(absolute);

    if (!QFileInfo::exists(m_folder)) {
        // The parents get the usual permissions, the folder itself 0700 from the moment it exists.
        // Neither result is looked at, because the check below judges whatever is there now.
        QDir().mkpath(QFileInfo(m_folder).absolutePath());
        ::mkdir(QFile::encodeName(m_folder).constData(), 0700);
    }
    struct stat folder;
    // Others may read the folder but not write to it: mode 0755 passes, 0775 is refused. Whoever
    // can write there could replace the lock or the socket.
    if (::stat(QFile::encodeName(m_folder).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode) ||
        folder.st_uid != ::geteuid() || (folder.st_mode & (S_IWGRP | S_IWOTH)))
        return refuse(tr("'%1' is not a folder that only this user can change").arg(m_folder));

    // One clock for all rounds: the waits inside forward() and the pauses between rounds draw on
    // the same AnswerMilliseconds.
    QElapsedTimer since;
    since.start();
    for (;;) {
        bool taken = false;
        // An open descriptor means that the file was fine and flock() itself failed, which gives
        // Failed; an unusable lock file is refused.
        if (!takeLock(&taken))
            return m_lock >= 0 ? Role::Failed : refuse(m_error);
        if (const QString why = checkOwnFile(socketPath(), S_IFSOCK, true); !why.isEmpty())
            return refuse(why);
        // Holding the lock, a listener can only be an instance of an older version.
        switch (forward(request, since, AnswerMilliseconds)) {
        case Forward::Answered:
            return Role::Forwarded;
        case Forward::Refused:
            return refuse(m_error);
        case Forward::NobodyListens:
            // Holding the lock with nobody listening makes this process the primary one. Without
            // the lock, its holder has probably not reached listen() yet, so the loop goes round
            // again.
            if (taken) {
                if (listen(&m_error))
                    return Role::Primary;
                qCWarning(lcApp).noquote()
                    << QStringLiteral("SingleInstance::claim: Could not listen on '%1': %2")
                           .arg(socketPath(), m_error);
                return Role::Failed;
            }
            break;
        case Forward::Unanswered:
            if (taken)
                return refuse(tr("the program listening at '%1' does not answer; end it and "
                                 "start again")
                                  .arg(socketPath()));
            break;
        }
        // The running instance is starting (not listening yet), ending, or turning
        // connections away for a moment: ask again, until it answers or lets go of the lock.
        if (since.elapsed() >= AnswerMilliseconds) {
            // The holder's flock is advisory and does not keep others from reading the process
            // number that takeLock() wrote.
            QFile lock(lockPath());
            const QByteArray holder =
                lock.open(QIODevice::ReadOnly) ? lock.readAll().trimmed() : QByteArray("?");
            return refuse(tr("the running Quillmere (process %1) did not answer at '%2' within "
                             "%3 seconds")
                              .arg(QString::fromLatin1(holder), socketPath())
                              .arg(AnswerMilliseconds / 1000));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// One attempt to hand the request over: connect, check who listens, send, wait for the answer.
// m_error is set only for Refused; the other outcomes leave it to claim() to decide what they
// mean.
SingleInstance::Forward SingleInstance::forward(const QByteArray& request,
                                                const QElapsedTimer& since, int milliseconds)
{
    sockaddr_un address;
    const Socket socket;
    // A path too long for an address counts as nobody listening; listen() then meets the same
    // limit and supplies the error text.
    if (!addressOf(socketPath(), &address) || socket.fd() < 0)
        return Forward::NobodyListens;
    int connected = -1;
    do
        connected = ::connect(socket.fd(), asSockaddr(address), sizeof address);
    while (connected != 0 && errno == EINTR);
    // On a non-blocking Unix socket EAGAIN means that the listener's queue is full, so somebody is
    // there. Other errors, such as a missing socket file or one left without a listener, count as
    // nobody.
    if (connected != 0)
        return errno == EAGAIN ? Forward::Unanswered : Forward::NobodyListens;
    // Who listens, as the kernel saw it listen: the socket file's owner can differ.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(socket.fd(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        peer.uid != ::geteuid()) {
        m_error = tr("the program listening at '%1' runs as another user (uid %2); nothing was "
                     "sent to it")
                      .arg(socketPath())
                      .arg(qlonglong(peer.uid));
        return Forward::Refused;
    }
    qsizetype sent = 0;
    while (sent < request.size()) {
        // MSG_NOSIGNAL turns a connection closed by the other side into an error return; otherwise
        // SIGPIPE would end this process. A send may take only part of the request, so the loop
        // goes on from `sent`.
        const ssize_t n = ::send(socket.fd(), request.constData() + sent,
                                 size_t(request.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN && await(socket.fd(), POLLOUT, since, milliseconds))
            continue;
        return Forward::Unanswered;
    }
    // The answer says that the request has been taken; what it does is the other's business.
    QByteArray answer;
    // The answer may arrive in pieces and is complete at the line break. The size limit ends the
    // loop for a peer that sends on without one.
    while (!answer.endsWith('\n') && answer.size() < 64) {
        char chunk[64];
        const ssize_t n = ::recv(socket.fd(), chunk, sizeof chunk, 0);
        if (n > 0) {
            answer.append(chunk, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN && await(socket.fd(), POLLIN, since, milliseconds))
            continue;
        // Also reached when recv() returns 0: the other side closed the connection before its
        // answer was complete.
        return Forward::Unanswered;
    }
    // "ok" is what instances of earlier versions answer.
    return answer == "received\n" || answer == "ok\n" ? Forward::Answered : Forward::Unanswered;
}

// Call it only while holding the lock and after forward() found nobody, since it removes the
// socket file that is there.
bool SingleInstance::listen(QString* error)
{
    sockaddr_un address;
    if (!addressOf(socketPath(), &address)) {
        *error = QStringLiteral("the path is too long for a socket");
        return false;
    }
    // A plain descriptor instead of a Socket, because it has to outlive this function; the failure
    // path below closes it by hand.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = errorText(errno);
        return false;
    }
    // Ours (checked), and nobody answers there: left by an instance that has ended.
    ::unlink(address.sun_path);
    // The permissions are narrowed between bind() and listen(), so no connection can be accepted
    // before only the owner has access.
    if (::bind(fd, asSockaddr(address), sizeof address) != 0 ||
        ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        *error = errorText(errno);
        ::close(fd);
        return false;
    }
    m_listener = fd;
    // Connections are taken up from the event loop. One that arrives before the loop runs waits in
    // the queue, and its sender waits for the answer in forward().
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
    return true;
}
