// The single-instance socket against what a busy instance, a crowd of connections and other
// users' files do to it: requests are answered at once and acted on afterwards, a running
// instance is never taken over, connections are bounded, and nothing of another user is used.

#include "app/singleinstance.h"
#include "platform/atomicfile.h"
#include "testenvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <future>
#include <optional>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Role = SingleInstance::Role;

// A later start runs in its own thread: it blocks on the answer, which the running instance
// gives from this thread's event loop.
std::future<Role> startAgain(const QString& folder, const QStringList& files = {})
{
    return std::async(std::launch::async, [folder, files] {
        SingleInstance later(folder);
        return later.claim(files);
    });
}

Role waitFor(std::future<Role>& f)
{
    while (f.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return f.get();
}

sockaddr_un addressOf(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    return address;
}

int connectTo(const QByteArray& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The soft limit of descriptors set for a while, as a desktop session has it.
class ScopedDescriptorLimit
{
public:
    explicit ScopedDescriptorLimit(rlim_t soft)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_before);
        rlimit limit = m_before;
        limit.rlim_cur = std::min(soft, m_before.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    ~ScopedDescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_before); }

private:
    rlimit m_before{};
};

// A child that opens that many connections, sends the first bytes of a request on each and
// holds them for a while; it ends with the number it could open.
pid_t holdPartialConnections(const QByteArray& path, int count, int milliseconds)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    rlimit limit{rlim_t(count + 64), rlim_t(count + 64)};
    ::setrlimit(RLIMIT_NOFILE, &limit);
    int opened = 0;
    for (int i = 0; i < count; ++i) {
        const int fd = connectTo(path);
        opened += fd >= 0 && ::send(fd, "\0\0\0\1", 4, MSG_NOSIGNAL) == 4;
    }
    ::usleep(useconds_t(milliseconds) * 1000);
    ::_exit(std::min(opened / 10, 255));
}

int exitStatusOf(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A listener run as another user (nobody) that answers the way earlier instances did and
// writes a byte to `got` for every request it is sent.
pid_t listenAsAnotherUser(const QByteArray& socketPath, int ready, int got)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    if (::setgid(65534) != 0 || ::setuid(65534) != 0)
        ::_exit(200);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = addressOf(socketPath);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(socketPath.constData(), 0777) != 0 || ::listen(fd, 8) != 0)
        ::_exit(201);
    if (::write(ready, "r", 1) != 1)
        ::_exit(202);
    for (;;) {
        const int c = ::accept(fd, nullptr, nullptr);
        if (c < 0)
            ::_exit(0);
        char buffer[256];
        if (::recv(c, buffer, sizeof buffer, 0) > 0 && ::write(got, "g", 1) != 1)
            ::_exit(203);
        ::send(c, "ok\n", 3, MSG_NOSIGNAL);
        ::close(c);
    }
}

mode_t typeAt(const QString& path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

} // namespace

class TestSingleInstanceFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The request brings up a question with a loop of its own (the list is not saved) while
    // the start that sent it is gone already, and another start comes meanwhile: both are
    // acted on, one after the other, and nothing is left of their connections.
    void aQuestionRunsWithNoConnectionUnderIt()
    {
        QTemporaryDir dir;
        SingleInstance running(dir.path());
        QCOMPARE(running.claim({}), Role::Primary);
        QStringList handled;
        int depth = 0;
        int deepest = 0;
        connect(&running, &SingleInstance::reopenRequested, this, [&](const QStringList& files) {
            deepest = std::max(deepest, ++depth);
            QEventLoop question;
            QTimer::singleShot(300, &question, &QEventLoop::quit);
            question.exec();
            handled += files;
            --depth;
        });
        const QByteArray path = QFile::encodeName(running.socketPath());
        for (const char* file : {"/a.birthdays", "/b.birthdays"}) {
            const int fd = connectTo(path);
            QVERIFY(fd >= 0);
            const QByteArray request = SingleInstance::encodeRequest({QString::fromLatin1(file)});
            QCOMPARE(::send(fd, request.constData(), size_t(request.size()), 0),
                     ssize_t(request.size()));
            ::close(fd); // at once, without waiting for the answer
            QTest::qWait(100);
        }
        QTRY_COMPARE(handled.size(), 2);
        QCOMPARE(handled, QStringList({"/a.birthdays", "/b.birthdays"}));
        QTest::qWait(50);
        QCOMPARE(running.findChildren<QObject*>(Qt::FindDirectChildrenOnly).size(), 1);
    }

    // The running instance is busy for longer than a later start used to wait: the later
    // start waits for the answer and hands its request over; it never takes over the socket
    // of a process that holds the lock. Its wait ends with the answer, not with the work.
    void aBusyInstanceIsWaitedForNotTakenOver()
    {
        QTemporaryDir dir;
        SingleInstance running(dir.path());
        QCOMPARE(running.claim({}), Role::Primary);
        QSignalSpy reopened(&running, &SingleInstance::reopenRequested);
        auto later = startAgain(dir.path(), {QStringLiteral("/x.birthdays")});
        std::this_thread::sleep_for(std::chrono::milliseconds(4000));
        QCOMPARE(later.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
        QCOMPARE(waitFor(later), Role::Forwarded);
        QTRY_COMPARE(reopened.count(), 1);

        // The work the request brings takes long; the start that sent it has ended before.
        bool endedDuringTheWork = false;
        connect(&running, &SingleInstance::reopenRequested, this, [&] {
            QDeadlineTimer work(5000);
            while (!work.hasExpired() && !endedDuringTheWork) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                endedDuringTheWork =
                    laterAgain.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
            }
        });
        laterAgain = startAgain(dir.path());
        QTRY_VERIFY_WITH_TIMEOUT(endedDuringTheWork, 10000);
        QCOMPARE(laterAgain.get(), Role::Forwarded);
        QVERIFY(QFileInfo(running.socketPath()).exists());
    }

    // 1,100 connections that send a few bytes and hold on, from another process: the running
    // instance keeps a few of them for a second each, turns the others away, stays within its
    // descriptors and mostly idle, logs a handful of lines, and answers a later start and
    // writes its files all the while.
    void aCrowdOfPartialConnectionsIsBounded()
    {
        ScopedDescriptorLimit limit(1024);
        QTemporaryDir dir;
        SingleInstance running(dir.path());
        QCOMPARE(running.claim({}), Role::Primary);
        std::optional<LogCapture> log(std::in_place);
        const int before = openDescriptors();
        const double cpuBefore = cpuSeconds();
        QElapsedTimer clock;
        clock.start();
        const pid_t crowd =
            holdPartialConnections(QFile::encodeName(running.socketPath()), 1100, 4000);
        int most = 0;
        auto later = startAgain(dir.path());
        bool forwarded = false;
        bool saved = true;
        int saves = 0;
        while (clock.elapsed() < 3500) {
            QTest::qWait(20);
            most = std::max(most, openDescriptors() - before);
            if (!forwarded &&
                later.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready)
                forwarded = later.get() == Role::Forwarded;
            QString why;
            saved = AtomicFile::writeFile(dir.filePath(QStringLiteral("list.birthdays")),
                                          QByteArray(100, 'x'), &why) &&
                    saved;
            ++saves;
        }
        const double cpu = cpuSeconds() - cpuBefore;
        const int opened = exitStatusOf(crowd) * 10;
        const QStringList lines = log->lines();
        log.reset(); // the figures below go to the test's output
        qInfo("%d connections held by another process; at most %d descriptors more; %.2f CPU-s "
              "in %.1f s; %d log lines; %d saves",
              opened, most, cpu, double(clock.elapsed()) / 1000, int(lines.size()), saves);
        QVERIFY(opened >= 1000);
        QVERIFY(forwarded);
        QVERIFY(saved);
        QVERIFY2(most < 100, qPrintable(QString::number(most)));
        QVERIFY2(lines.size() < 100, qPrintable(lines.join(u'\n')));
        // Mostly idle: the crowd costs accepting and closing, not a busy loop.
        QVERIFY2(cpu < 2.5, qPrintable(QString::number(cpu)));
    }

    // Two megabytes of zeros make one request that is not ours: one log line, and the stream
    // is not read further.
    void aStreamOfZerosIsOneLogLine()
    {
        QTemporaryDir dir;
        SingleInstance running(dir.path());
        QCOMPARE(running.claim({}), Role::Primary);
        QSignalSpy reopened(&running, &SingleInstance::reopenRequested);
        LogCapture log;
        QLocalSocket zeros;
        zeros.connectToServer(running.socketPath());
        QVERIFY(zeros.waitForConnected(2000));
        zeros.write(QByteArray(2 * 1024 * 1024, '\0'));
        QTRY_COMPARE(zeros.state(), QLocalSocket::UnconnectedState);
        QTest::qWait(100);
        QCOMPARE(log.lines().size(), 1);
        QCOMPARE(reopened.count(), 0);
        auto later = startAgain(dir.path());
        QCOMPARE(waitFor(later), Role::Forwarded);
    }

    // A request must come within a second: a connection that sends nothing is closed.
    void aSilentConnectionIsClosedAfterASecond()
    {
        QTemporaryDir dir;
        SingleInstance running(dir.path());
        QCOMPARE(running.claim({}), Role::Primary);
        LogCapture log;
        const int fd = connectTo(QFile::encodeName(running.socketPath()));
        QVERIFY(fd >= 0);
        QElapsedTimer clock;
        clock.start();
        char byte = 0;
        while (clock.elapsed() < 5000 && ::recv(fd, &byte, 1, MSG_DONTWAIT) < 0)
            QTest::qWait(20);
        const qint64 closedAfter = clock.elapsed();
        ::close(fd);
        QVERIFY2(closedAfter < 3000, qPrintable(QString::number(closedAfter)));
        QCOMPARE(log.lines().size(), 1);
    }

    // What is at the lock's and the socket's paths must be this user's and of its kind; what
    // is not is refused, naming the path, and nothing is sent anywhere.
    void filesThatAreNotOursAreRefused_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("a folder at the lock") << "lock folder";
        QTest::newRow("a symbolic link at the lock") << "lock link";
        QTest::newRow("a named pipe at the lock") << "lock fifo";
        QTest::newRow("a file at the socket") << "socket file";
        QTest::newRow("another user's socket file") << "socket owner";
        QTest::newRow("a link to another user's listener") << "socket link";
        QTest::newRow("another user listening behind a socket file of ours") << "socket peer";
    }
    void filesThatAreNotOursAreRefused()
    {
        QFETCH(QString, what);
        QTemporaryDir dir;
        SingleInstance later(dir.path());
        const QByteArray lock = QFile::encodeName(later.lockPath());
        const QByteArray socket = QFile::encodeName(later.socketPath());
        const bool root = ::geteuid() == 0;
        if (what.startsWith(u"socket ") && what != u"socket file" && !root)
            QSKIP("another user's files can be made only as root");
        const QString named = what.startsWith(u"lock") ? later.lockPath() : later.socketPath();
        pid_t listener = -1;
        int got[2] = {-1, -1};
        const auto ending = qScopeGuard([&] {
            if (listener > 0) {
                ::kill(listener, SIGKILL);
                ::waitpid(listener, nullptr, 0);
            }
            for (const int fd : got)
                if (fd >= 0)
                    ::close(fd);
        });
        // Another user's folder, for its listener.
        QTemporaryDir other;
        QCOMPARE(::chown(QFile::encodeName(other.path()).constData(), 65534, 65534), root ? 0 : -1);
        const QByteArray otherSocket = QFile::encodeName(other.filePath(QStringLiteral("s")));
        if (what == u"lock folder") {
            QVERIFY(QDir().mkdir(later.lockPath()));
        } else if (what == u"lock link") {
            QVERIFY(::symlink("/tmp/elsewhere", lock.constData()) == 0);
        } else if (what == u"lock fifo") {
            QVERIFY(::mkfifo(lock.constData(), 0600) == 0);
        } else if (what == u"socket file") {
            QFile f(later.socketPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (what == u"socket owner") {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const sockaddr_un address = addressOf(socket);
            QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            ::close(fd);
            QCOMPARE(::chown(socket.constData(), 65534, 65534), 0);
        } else {
            int ready[2];
            QCOMPARE(::pipe(ready), 0);
            QCOMPARE(::pipe2(got, O_NONBLOCK), 0);
            listener = listenAsAnotherUser(otherSocket, ready[1], got[1]);
            QVERIFY(listener > 0);
            char byte = 0;
            QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
            ::close(ready[0]);
            ::close(ready[1]);
            if (what == u"socket link") {
                QVERIFY(::symlink(otherSocket.constData(), socket.constData()) == 0);
            } else {
                // Moved into our folder and made ours: only the listener is another user's.
                QCOMPARE(::rename(otherSocket.constData(), socket.constData()), 0);
                QCOMPARE(::chown(socket.constData(), ::geteuid(), ::getegid()), 0);
            }
        }
        const mode_t before = typeAt(named);
        LogCapture log;
        QCOMPARE(later.claim({QStringLiteral("/secret.birthdays")}), Role::Refused);
        QVERIFY2(later.error().contains(named), qPrintable(later.error()));
        QVERIFY(log.contains(named));
        QCOMPARE(typeAt(named), before);
        char byte = 0;
        if (listener > 0)
            QCOMPARE(::read(got[0], &byte, 1), ssize_t(-1)); // it was sent nothing
    }

private:
    std::future<Role> laterAgain;
};

QTEST_GUILESS_MAIN(TestSingleInstanceFaults)
#include "tst_singleinstancefaults.moc"
