#pragma once

// A real CardDAV server and client for tests: Radicale on a free port of localhost with its
// storage in a scratch folder and no authentication (any user name and password log in),
// plain HTTP requests to it, and vdirsyncer syncing it with a folder of cards. Each skips
// (isInstalled() false) where its program is missing. The server is stopped by its process id.

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

class RadicaleServer
{
public:
    // folder: a scratch folder for the configuration and the storage.
    explicit RadicaleServer(const QString& folder);
    ~RadicaleServer();

    bool isInstalled() const { return !m_program.isEmpty(); }
    // Starts the server and waits until it answers; false with error() saying why.
    bool start();
    // SIGTERM to the server's process id, then SIGKILL if it does not end.
    void stop();
    QString error() const { return m_error; }

    // http://127.0.0.1:PORT/
    QString url() const;

    struct Reply
    {
        int status = 0;
        QByteArray body;
        QByteArray etag;
        QString error;
    };
    // One request as the user "test", the path relative to the server's root.
    Reply request(const QByteArray& method, const QString& path, const QByteArray& body = {},
                  const QByteArray& contentType = {}) const;
    // An address book at path by extended MKCOL (the status of the reply).
    int makeAddressBook(const QString& path, const QString& displayName) const;

private:
    QString m_program;
    QString m_folder;
    quint16 m_port = 0;
    QProcess m_process;
    QString m_error;
};

class Vdirsyncer
{
public:
    // One pair: the server's address books, all of them, into collections under vdir.
    Vdirsyncer(const QString& folder, const QString& serverUrl, const QString& vdir);

    bool isInstalled() const { return !m_program.isEmpty(); }
    // discover (answering yes to creating the local collections), then sync; the exit status,
    // with the output in output().
    int discover();
    int sync();
    QString output() const { return m_output; }

private:
    int run(const QStringList& arguments, const QByteArray& input);

    QString m_program;
    QString m_folder;
    QString m_config;
    QString m_output;
};

// A card's properties in a form that survives a server's re-serialisation: unfolded, the
// group and the names in one case, the parameters merged and sorted; one entry per property
// line, sorted. Comparing two of them shows what a server changed in meaning.
QStringList vCardProperties(const QByteArray& card);
