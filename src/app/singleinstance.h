#pragma once

// One running application per user. The first instance listens on a local socket in the
// user's runtime folder; a later start hands its request ("reopen" and the list files it was
// given, as absolute paths) to it and ends. A lock file makes the choice between the two
// race-free when two start at once; a socket left behind by a crashed instance is replaced.
// Plain Unix sockets: a local socket class would load a network library and its own
// dependencies for one small message at start.

#include <QObject>
#include <QStringList>

class QSocketNotifier;

class SingleInstance : public QObject
{
    Q_OBJECT

public:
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
        // Neither listening nor forwarding worked; run without the guard.
        Failed
    };
    // Becomes the one instance, or hands the files (made absolute here) to the running one.
    Role claim(const QStringList& files);

    QString socketPath() const;
    static QString defaultFolder();

    // Encoding of one request, exposed for tests: "reopen", then one path per file.
    static QByteArray encodeRequest(const QStringList& files);

Q_SIGNALS:
    // A later start asked to reopen, with these files (possibly none).
    void reopenRequested(const QStringList& files);

private:
    class Connection;

    bool listen(QString* error);
    bool forward(const QStringList& files);
    void acceptConnections();
    void readRequests(Connection* connection);
    void handle(const QStringList& request);

    QString m_folder;
    int m_listener = -1;
    QSocketNotifier* m_notifier = nullptr;
};
