#pragma once

// One running application per user. The first instance holds a lock file for as long as it
// runs and listens on a local socket in the user's runtime folder; a later start hands its
// request ("reopen" and the list files it was given, as absolute paths) to it, waits for the
// answer that it was received (not for what it makes the running one do) and ends. Whether
// an instance runs is the kernel's word on the lock, never a timeout: a later start does not
// take over the socket of a process that still holds the lock, however busy it is. Both
// files must be this user's and of their kind (a symbolic link, a folder or another user's
// file is refused, naming it). Plain Unix sockets: a local socket class would load a network
// library and its own dependencies for one small message at start.
//
// The running instance answers each connection at once and acts on the request from its main
// loop once the connection is gone, so that a question the request brings up runs with no
// connection under it. A connection must bring its request within a second and within the
// size bound, a few at a time; anything else is closed with one log line.

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

class QSocketNotifier;

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // The bounds of what the running instance takes.
    static constexpr int RequestMilliseconds = 1000;
    static constexpr qint64 MaximumRequestBytes = 1 << 20;
    static constexpr int MaximumConnections = 16;
    // How long a later start waits for a running instance to answer.
    static constexpr int AnswerMilliseconds = 30000;

    // folder: where the socket and the lock live (the runtime folder when empty).
    explicit SingleInstance(const QString& folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Role
    {
        // This process is the one instance now; requests() arrive from later starts.
        Primary,
        // Another instance took the request; this process should end.
        Forwarded,
        // No socket can be made here at all; run without the guard.
        Failed,
        // Starting would be unsafe (error() says why, naming the path): end with an error.
        Refused
    };
    // Becomes the one instance, or hands the files (made absolute here) to the running one.
    Role claim(const QStringList& files);
    // Why claim() refused or failed.
    QString error() const { return m_error; }

    QString socketPath() const;
    QString lockPath() const;
    static QString defaultFolder();

    // Encoding of one request, exposed for tests: "reopen", then one path per file.
    static QByteArray encodeRequest(const QStringList& files);

Q_SIGNALS:
    // A later start asked to reopen, with these files (possibly none); emitted from the main
    // loop, after its connection has been answered and closed.
    void reopenRequested(const QStringList& files);

private:
    class Connection;

    Role refuse(const QString& why);
    // Empty when the path is this user's and of the kind (or missing, when that is allowed).
    QString checkOwnFile(const QString& path, unsigned type, bool mayBeMissing) const;
    bool takeLock(bool* taken);
    // What a forward came to: the answer, or why not.
    enum class Forward
    {
        Answered,
        NobodyListens, // no socket, or nobody behind it
        Unanswered,    // closed or still silent at the deadline
        Refused        // not ours: m_error says why
    };
    Forward forward(const QByteArray& request, const QElapsedTimer& since, int milliseconds);
    Role waitForTheRunningOne(const QByteArray& request);
    bool listen(QString* error);
    void acceptConnections();
    void readRequest(Connection* connection);
    void close(Connection* connection, const QString& why = {});
    void handle(const QStringList& request);
    void logRefusedConnections();

    QString m_folder;
    QString m_error;
    int m_lock = -1;
    int m_listener = -1;
    QSocketNotifier* m_notifier = nullptr;
    int m_connections = 0;
    // Connections turned away while at the bound, logged in one line now and then.
    int m_turnedAway = 0;
    QElapsedTimer m_lastTurnedAwayLog;
};
