#include "app/singleinstance.h"

#include "platform/logging.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {
const QString Reopen = QStringLiteral("reopen");
const QByteArray Acknowledgment = QByteArrayLiteral("ok\n");
constexpr int WaitMilliseconds = 3000;
// A request is a handful of paths; anything larger is no request of ours.
constexpr qint64 MaximumRequestBytes = 1 << 20;
} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder.isEmpty() ? defaultFolder() : folder)
{
}

SingleInstance::~SingleInstance() = default;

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
    if (!lock.tryLock(WaitMilliseconds)) {
        qCWarning(lcApp).noquote()
            << QStringLiteral("SingleInstance::claim: Could not lock '%1'").arg(lock.fileName());
        return forward(absolute) ? Role::Forwarded : Role::Failed;
    }
    if (forward(absolute))
        return Role::Forwarded;

    // Nobody answers: what is there is left by an instance that has ended.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath())) {
        qCWarning(lcApp).noquote() << QStringLiteral("SingleInstance::claim: Could not listen on "
                                                     "'%1': %2")
                                          .arg(socketPath(), m_server->errorString());
        delete m_server;
        m_server = nullptr;
        return Role::Failed;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this,
                    [this, socket] { readRequest(socket); });
            readRequest(socket);
        }
    });
    return Role::Primary;
}

bool SingleInstance::forward(const QStringList& files)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(WaitMilliseconds))
        return false;
    socket.write(encodeRequest(files));
    if (!socket.waitForBytesWritten(WaitMilliseconds))
        return false;
    // The answer says that the request has been taken; what it does is the other's business.
    while (socket.bytesAvailable() < Acknowledgment.size())
        if (!socket.waitForReadyRead(WaitMilliseconds))
            return false;
    return socket.read(Acknowledgment.size()) == Acknowledgment;
}

void SingleInstance::readRequest(QLocalSocket* socket)
{
    if (socket->bytesAvailable() > MaximumRequestBytes) {
        socket->abort();
        return;
    }
    QDataStream in(socket);
    in.setVersion(QDataStream::Qt_6_4);
    in.startTransaction();
    QStringList request;
    in >> request;
    if (!in.commitTransaction())
        return;
    socket->write(Acknowledgment);
    socket->flush();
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
