#include "app/singleinstance.h"

#include "platform/logging.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const QString Reopen = QStringLiteral("reopen");
const QByteArray Acknowledgment = QByteArrayLiteral("ok\n");
constexpr int WaitSeconds = 3;
// A request is a handful of paths; anything larger is no request of ours.
constexpr qint64 MaximumRequestBytes = 1 << 20;

// The socket address of a path; false when the path does not fit into one.
bool addressOf(const QString& path, sockaddr_un* address)
{
    *address = {};
    address->sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || native.size() >= qsizetype(sizeof address->sun_path))
        return false;
    std::memcpy(address->sun_path, native.constData(), size_t(native.size()));
    return true;
}

const sockaddr* asSockaddr(const sockaddr_un& address)
{
    return reinterpret_cast<const sockaddr*>(&address);
}

QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Writes all of data; false when the other side went or did not take it in time.
bool sendAll(int fd, const QByteArray& data)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        const ssize_t n =
            ::send(fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}
// Whether the bytes so far can hold the texts a request's list counts (each takes at least
// four bytes): decoding reserves room for the whole count first, so a wild one would take all
// memory. A count that no request within the size bound can hold ends the connection.
bool holdsCount(const QByteArray& received, bool* ended)
{
    if (received.size() < 4)
        return false;
    const auto count = qint64(qFromBigEndian<quint32>(received.constData()));
    if (count <= (received.size() - 4) / 4)
        return true;
    if (count > MaximumRequestBytes / 4)
        *ended = true;
    return false;
}
} // namespace

// One accepted connection of a later start, read as its bytes arrive.
class SingleInstance::Connection : public QObject
{
public:
    Connection(int fd, QObject* parent)
        : QObject(parent), fd(fd), notifier(fd, QSocketNotifier::Read)
    {
    }
    ~Connection() override
    {
        notifier.setEnabled(false);
        ::close(fd);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const int fd;
    QSocketNotifier notifier;
    QByteArray received;
};

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder.isEmpty() ? defaultFolder() : folder)
{
}

// The connections go with this object as its children. The socket goes with the listener, so
// that a later start need not try it first.
SingleInstance::~SingleInstance()
{
    if (m_listener < 0)
        return;
    delete m_notifier;
    ::close(m_listener);
    QFile::remove(socketPath());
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

QByteArray SingleInstance::encodeRequest(const QStringList& files)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << (QStringList{Reopen} + files);
    return data;
}

SingleInstance::Role SingleInstance::claim(const QStringList& files)
{
    QStringList absolute;
    for (const QString& file : files)
        absolute.append(QFileInfo(file).absoluteFilePath());

    QDir().mkpath(m_folder);
    QLockFile lock(m_folder + QStringLiteral("/Quillmere.lock"));
    if (!lock.tryLock(WaitSeconds * 1000)) {
        qCWarning(lcApp).noquote()
            << QStringLiteral("SingleInstance::claim: Could not lock '%1'").arg(lock.fileName());
        return forward(absolute) ? Role::Forwarded : Role::Failed;
    }
    if (forward(absolute))
        return Role::Forwarded;

    QString error;
    if (!listen(&error)) {
        qCWarning(lcApp).noquote() << QStringLiteral("SingleInstance::claim: Could not listen on "
                                                     "'%1': %2")
                                          .arg(socketPath(), error);
        return Role::Failed;
    }
    return Role::Primary;
}

bool SingleInstance::listen(QString* error)
{
    sockaddr_un address;
    if (!addressOf(socketPath(), &address)) {
        *error = QStringLiteral("the path is too long for a socket");
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = lastError();
        return false;
    }
    // Nobody answers: what is there is left by an instance that has ended.
    ::unlink(address.sun_path);
    if (::bind(fd, asSockaddr(address), sizeof address) != 0 ||
        ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        *error = lastError();
        ::close(fd);
        return false;
    }
    m_listener = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
    return true;
}

bool SingleInstance::forward(const QStringList& files)
{
    sockaddr_un address;
    if (!addressOf(socketPath(), &address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    // Every step waits a few seconds at most for a running instance that is busy.
    const timeval wait{WaitSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    int connected = -1;
    do
        connected = ::connect(fd, asSockaddr(address), sizeof address);
    while (connected != 0 && errno == EINTR);
    if (connected != 0 || !sendAll(fd, encodeRequest(files)))
        return false;
    // The answer says that the request has been taken; what it does is the other's business.
    QByteArray answer;
    while (answer.size() < Acknowledgment.size()) {
        char chunk[8];
        const ssize_t n = ::recv(fd, chunk, size_t(Acknowledgment.size() - answer.size()), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        answer.append(chunk, n);
    }
    return answer == Acknowledgment;
}

void SingleInstance::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // none left, or one that went before it was taken
        }
        auto* connection = new Connection(fd, this);
        connect(&connection->notifier, &QSocketNotifier::activated, this,
                [this, connection] { readRequests(connection); });
        readRequests(connection);
    }
}

void SingleInstance::readRequests(Connection* connection)
{
    bool ended = false;
    for (;;) {
        char chunk[4096];
        const ssize_t n = ::recv(connection->fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            connection->received.append(chunk, n);
            if (connection->received.size() > MaximumRequestBytes) {
                ended = true;
                break;
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    while (connection->received.size() <= MaximumRequestBytes) {
        if (!holdsCount(connection->received, &ended))
            break;
        QBuffer buffer(&connection->received);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        in.setVersion(QDataStream::Qt_6_4);
        QStringList request;
        in >> request;
        if (in.status() != QDataStream::Ok)
            break; // not all of it yet
        connection->received.remove(0, buffer.pos());
        sendAll(connection->fd, Acknowledgment);
        handle(request);
    }
    if (ended) {
        connection->notifier.setEnabled(false);
        connection->deleteLater();
    }
}

void SingleInstance::handle(const QStringList& request)
{
    if (request.value(0) != Reopen) {
        qCWarning(lcApp) << "SingleInstance::readRequest: Ignored a request that is not ours";
        return;
    }
    QStringList files;
    for (qsizetype i = 1; i < request.size(); ++i)
        if (QFileInfo(request.at(i)).isAbsolute())
            files.append(request.at(i));
    Q_EMIT reopenRequested(files);
}
