// The running instance's side of SingleInstance: connections of later starts, each answered
// at once and closed, their requests acted on from the main loop afterwards.

#include "app/singleinstance.h"
#include "platform/logging.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const QString Reopen = QStringLiteral("reopen");
const QByteArray Received = QByteArrayLiteral("received\n");
// How long accepting rests when the process has no descriptor left.
constexpr int RestMilliseconds = 1000;

// Whether the bytes so far can hold the texts a request's list counts (each takes at least
// four bytes): decoding reserves room for the whole count first, so a wild one would take all
// memory. A count that no request within the size bound can hold ends the connection.
bool holdsCount(const QByteArray& received, bool* wild)
{
    if (received.size() < 4)
        return false;
    const auto count = qint64(qFromBigEndian<quint32>(received.constData()));
    if (count <= (received.size() - 4) / 4)
        return true;
    *wild = count > SingleInstance::MaximumRequestBytes / 4;
    return false;
}

// The request, once all of it has arrived.
std::optional<QStringList> decoded(QByteArray& received)
{
    QBuffer buffer(&received);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(QDataStream::Qt_6_4);
    QStringList request;
    in >> request;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return request;
}
} // namespace

// One accepted connection of a later start, read as its bytes arrive.
class SingleInstance::Connection : public QObject
{
public:
    Connection(int fd, QObject* parent)
        : QObject(parent), fd(fd), notifier(fd, QSocketNotifier::Read)
    {
        deadline.setSingleShot(true);
        deadline.start(RequestMilliseconds);
    }
    ~Connection() override { closeNow(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void closeNow()
    {
        notifier.setEnabled(false);
        deadline.stop();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    int fd;
    QSocketNotifier notifier;
    QTimer deadline;
    QByteArray received;
};

// The connections go with this object as its children. The socket goes with the listener, so
// that a later start need not try it first; the lock goes with the process.
SingleInstance::~SingleInstance()
{
    if (m_listener >= 0) {
        delete m_notifier;
        ::close(m_listener);
        QFile::remove(socketPath());
    }
    if (m_lock >= 0)
        ::close(m_lock);
}

void SingleInstance::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Still waiting to be accepted, which would wake this up again at once.
                qCWarning(lcApp).noquote()
                    << QStringLiteral("SingleInstance: Could not accept a connection: %1")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
                m_notifier->setEnabled(false);
                QTimer::singleShot(RestMilliseconds, this,
                                   [this] { m_notifier->setEnabled(true); });
            }
            return; // none left, or one that went before it was taken
        }
        if (m_connections >= MaximumConnections) {
            ::close(fd);
            ++m_turnedAway;
            logRefusedConnections();
            continue;
        }
        ++m_connections;
        auto* connection = new Connection(fd, this);
        connect(&connection->notifier, &QSocketNotifier::activated, this,
                [this, connection] { readRequest(connection); });
        connect(&connection->deadline, &QTimer::timeout, this, [this, connection] {
            close(connection,
                  QStringLiteral("brought no request within %1 ms").arg(RequestMilliseconds));
        });
        readRequest(connection);
    }
}

void SingleInstance::logRefusedConnections()
{
    // One line now and then for a crowd: each of them would be one line too many.
    if (m_lastTurnedAwayLog.isValid() && m_lastTurnedAwayLog.elapsed() < 1000)
        return;
    qCWarning(lcApp).noquote()
        << QStringLiteral("SingleInstance: Turned away %1 connection(s): %2 are open already")
               .arg(m_turnedAway)
               .arg(MaximumConnections);
    m_turnedAway = 0;
    m_lastTurnedAwayLog.start();
}

void SingleInstance::readRequest(Connection* connection)
{
    bool ended = false;
    for (;;) {
        char chunk[4096];
        const ssize_t n = ::recv(connection->fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            connection->received.append(chunk, n);
            if (connection->received.size() > MaximumRequestBytes)
                return close(connection,
                             QStringLiteral("sent more than %1 bytes").arg(MaximumRequestBytes));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    bool wild = false;
    std::optional<QStringList> request;
    if (holdsCount(connection->received, &wild))
        request = decoded(connection->received);
    if (wild)
        return close(connection, QStringLiteral("claimed more texts than a request can hold"));
    if (!request) {
        if (ended)
            close(connection, connection->received.isEmpty()
                                  ? QString()
                                  : QStringLiteral("ended before its request was complete"));
        return;
    }
    // One request per connection: what follows it is not read.
    ::send(connection->fd, Received.constData(), size_t(Received.size()), MSG_NOSIGNAL);
    close(connection);
    // Acted on from the main loop: whatever the request brings up (a question that runs a
    // loop of its own), no connection is under it any more.
    QMetaObject::invokeMethod(
        this, [this, request = std::move(*request)] { handle(request); }, Qt::QueuedConnection);
}

void SingleInstance::close(Connection* connection, const QString& why)
{
    if (connection->fd < 0)
        return;
    if (!why.isEmpty())
        qCWarning(lcApp).noquote()
            << QStringLiteral("SingleInstance: Closed a connection that %1").arg(why);
    connection->closeNow();
    --m_connections;
    connection->deleteLater();
}

void SingleInstance::handle(const QStringList& request)
{
    if (request.value(0) != Reopen) {
        qCWarning(lcApp) << "SingleInstance: Ignored a request that is not ours";
        return;
    }
    QStringList files;
    for (qsizetype i = 1; i < request.size(); ++i)
        if (QFileInfo(request.at(i)).isAbsolute())
            files.append(request.at(i));
    Q_EMIT reopenRequested(files);
}
