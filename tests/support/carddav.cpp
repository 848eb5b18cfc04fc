/*
 * Runs two peer programs as child processes out of one scratch folder and brings vCards into a
 * comparable form. start() picks a port, writes the configuration, launches the server and polls
 * until a connection succeeds; url() and request() then work from the port it stored. A Vdirsyncer
 * writes that address into its own configuration when constructed, so the server has to be running
 * first, and discover() comes before sync(). vCardProperties() needs neither program: it unfolds a
 * card, normalises its lines one by one and sorts them.
 */
#include "carddav.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <csignal>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A short write counts as a failure, just as a failed open does.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A port that was free a moment ago; the server may still lose it to another, so start()
// tries a few.
quint16 freePort()
{
    QTcpServer probe;
    // Port 0 lets the system choose; the number is released again when probe goes out of scope. 0
    // is returned if listening fails.
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// The environment of a peer program: the scratch folder as its home, never the user's.
QProcessEnvironment scratchEnvironment(const QString& folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), folder);
    // These must be replaced along with HOME, because an inherited XDG variable takes precedence
    // over the default below HOME.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), folder + QStringLiteral("/cache"));
    return env;
}

} // namespace

// findExecutable() gives an empty string for a program not on the PATH, which is what
// isInstalled() tests.
RadicaleServer::RadicaleServer(const QString& folder)
    : m_program(QStandardPaths::findExecutable(QStringLiteral("radicale"))), m_folder(folder)
{
}

RadicaleServer::~RadicaleServer()
{
    // Otherwise the QProcess destructor would kill a running server outright, without the SIGTERM
    // that lets it end by itself.
    stop();
}

bool RadicaleServer::start()
{
    const QString config = m_folder + QStringLiteral("/radicale.conf");
    // Each attempt takes a new port and rewrites the configuration to match. A failed write or
    // launch returns at once, as another port would not help.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_port = freePort();
        // With owner_only rights a user reaches the collections below a folder of their own name,
        // so the tests' paths begin with test/, the user that request() sends.
        const QByteArray text =
            "[server]\nhosts = 127.0.0.1:" + QByteArray::number(m_port) +
            "\n[auth]\ntype = none\n[rights]\ntype = owner_only\n[web]\ntype = none\n"
            "[storage]\nfilesystem_folder = " + QFile::encodeName(m_folder) +
            "/storage\n[logging]\nlevel = warning\n";
        if (!writeFile(config, text)) {
            m_error = QStringLiteral("cannot write ") + config;
            return false;
        }
        m_process.setProcessEnvironment(scratchEnvironment(m_folder));
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // Only our configuration: not the system's, which may ask for passwords.
        m_process.start(m_program, {QStringLiteral("--config"), config});
        if (!m_process.waitForStarted(10000)) {
            m_error = m_process.errorString();
            return false;
        }
        // An accepted TCP connection is the sign of readiness. A refused one fails at once, so the
        // pause below keeps the loop from spinning.
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(200))
                return true;
            QThread::msleep(50);
        }
        // Merged channels put the server's error output in here too; if it printed nothing, the
        // text after the loop stands in.
        m_error = QString::fromUtf8(m_process.readAll());
        stop();
    }
    if (m_error.isEmpty())
        m_error = QStringLiteral("radicale did not answer on its port");
    return false;
}

void RadicaleServer::stop()
{
    // Lets the destructor follow an explicit stop(), or a start() that failed.
    if (m_process.state() == QProcess::NotRunning)
        return;
    const qint64 pid = m_process.processId();
    // processId() is 0 without a process, and kill() with 0 would signal the test's own process
    // group.
    if (pid > 0)
        ::kill(pid_t(pid), SIGTERM);
    if (!m_process.waitForFinished(5000)) {
        ::kill(pid_t(pid), SIGKILL);
        m_process.waitForFinished(5000);
    }
}

QString RadicaleServer::url() const
{
    // Ends in a slash, so request() takes paths without a leading one, such as test/book/. The
    // port is 0 until start() has run.
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

RadicaleServer::Reply RadicaleServer::request(const QByteArray& method, const QString& path,
                                              const QByteArray& body,
                                              const QByteArray& contentType) const
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(url() + path));
    // Sent up front, without waiting for a challenge: the rights depend on the user name even
    // though no password is checked.
    request.setRawHeader("Authorization", "Basic " + QByteArrayLiteral("test:x").toBase64());
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    // A stalled transfer is aborted after 10 seconds, which also emits finished and so ends the
    // loop below.
    request.setTransferTimeout(10000);
    QNetworkReply* reply = manager.sendCustomRequest(request, method, body);
    // Makes the asynchronous reply a blocking call; other events of this thread are still handled
    // meanwhile.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    Reply result;
    // Without an HTTP response the attribute is invalid and the status is 0. A 404 fills in both
    // status and error.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.etag = reply->rawHeader("ETag");
    if (reply->error() != QNetworkReply::NoError)
        result.error = reply->errorString();
    reply->deleteLater();
    return result;
}

int RadicaleServer::makeAddressBook(const QString& path, const QString& displayName) const
{
    // The name is escaped because a bare ampersand, as in R&D, would make the XML malformed.
    const QByteArray body =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<D:mkcol xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\">\n"
        "  <D:set><D:prop>\n"
        "    <D:resourcetype><D:collection/><C:addressbook/></D:resourcetype>\n"
        "    <D:displayname>" + displayName.toHtmlEscaped().toUtf8() + "</D:displayname>\n"
        "  </D:prop></D:set>\n"
        "</D:mkcol>\n";
    return request("MKCOL", path, body, "application/xml; charset=utf-8").status;
}

Vdirsyncer::Vdirsyncer(const QString& folder, const QString& serverUrl, const QString& vdir)
    : m_program(QStandardPaths::findExecutable(QStringLiteral("vdirsyncer"))), m_folder(folder),
      m_config(folder + QStringLiteral("/vdirsyncer.conf"))
{
    // The address is fixed in the file here, so a server restarted on another port needs a new
    // Vdirsyncer.
    const QByteArray f = QFile::encodeName(folder);
    writeFile(m_config, "[general]\nstatus_path = \"" + f + "/status/\"\n\n"
                        "[pair contacts]\na = \"local\"\nb = \"server\"\n"
                        "collections = [\"from b\"]\n\n"
                        "[storage local]\ntype = \"filesystem\"\npath = \"" +
                            QFile::encodeName(vdir) + "/\"\nfileext = \".vcf\"\n\n"
                        "[storage server]\ntype = \"carddav\"\nurl = \"" + serverUrl.toUtf8() +
                            "\"\nusername = \"test\"\npassword = \"x\"\n");
}

int Vdirsyncer::discover()
{
    // The answers are piped in ahead of the prompts, one line for each.
    return run({QStringLiteral("discover"), QStringLiteral("contacts")}, "y\ny\ny\n");
}

int Vdirsyncer::sync()
{
    return run({QStringLiteral("sync")}, {});
}

int Vdirsyncer::run(const QStringList& arguments, const QByteArray& input)
{
    QProcess p;
    p.setProcessEnvironment(scratchEnvironment(m_folder));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(m_program, QStringList{QStringLiteral("-c"), m_config} + arguments);
    p.write(input);
    // A prompt beyond the prepared input then meets end of file instead of waiting for the
    // timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    m_output = QString::fromUtf8(p.readAll());
    // A process that crashed or was killed after the 60 seconds gives -1, distinct from its own
    // exit codes.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

namespace {

// "a,b" and "\"a,b\"" are one value each in a quoted form, two in the plain one.
QStringList parameterValues(const QString& raw)
{
    QStringList values;
    QString current;
    bool quoted = false;
    for (const QChar c : raw) {
        // Quotes switch the state and are dropped: "a,b",c gives the two values a,b and c.
        if (c == u'"')
            quoted = !quoted;
        else if (c == u',' && !quoted)
            values << std::exchange(current, QString());
        else
            current += c;
    }
    // The last value has no comma after it; an empty text therefore gives one empty value.
    values << current;
    return values;
}

// NAME;PARAMS and the value, split at the first colon outside quotes.
QString normalisedLine(const QString& line)
{
    // For example tel;type=WORK;TYPE=home,CELL:123 becomes TEL;TYPE=cell,home,work:123. A colon
    // inside a quoted parameter does not end the head.
    bool quoted = false;
    qsizetype colon = -1;
    for (qsizetype i = 0; i < line.size() && colon < 0; ++i) {
        if (line[i] == u'"')
            quoted = !quoted;
        else if (line[i] == u':' && !quoted)
            colon = i;
    }
    if (colon < 0)
        return line;
    const QStringList head = line.left(colon).split(u';');
    // The map is ordered by key and gathers repeated names, so neither the order nor the splitting
    // of parameters shows in the result.
    QMap<QString, QStringList> parameters;
    for (qsizetype i = 1; i < head.size(); ++i) {
        const qsizetype eq = head[i].indexOf(u'=');
        // A bare 2.1 parameter is a TYPE value.
        const QString name = eq < 0 ? QStringLiteral("TYPE") : head[i].left(eq).toUpper();
        // TYPE values are compared without regard to case; those of other parameters keep theirs.
        for (const QString& v : parameterValues(eq < 0 ? head[i] : head[i].mid(eq + 1)))
            parameters[name] << (name == u"TYPE" ? v.toLower() : v);
    }
    QString result = head.first().toUpper();
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        it->sort();
        result += u';' + it.key() + u'=' + it->join(u',');
    }
    // The value is copied unchanged, further colons included.
    return result + u':' + line.mid(colon + 1);
}

} // namespace

QStringList vCardProperties(const QByteArray& card)
{
    QString text = QString::fromUtf8(card);
    // Line ends come first, since the unfolding pattern looks for a bare newline.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only one blank goes with the newline; a second one belongs to the value.
    text.replace(QRegularExpression(QStringLiteral("\n[ \t]")), QString());
    QStringList properties;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
        properties << normalisedLine(line);
    properties.sort();
    return properties;
}
