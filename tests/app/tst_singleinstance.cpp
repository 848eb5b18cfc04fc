// One instance per user: a later start hands "reopen" and its files to the running one, a
// socket left by an ended instance is taken over, and a request that is not ours is ignored.

#include "app/singleinstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Plays both sides of the socket: a running SingleInstance in the test's thread, and against it
// either a second one in a worker thread or a bare QLocalSocket that sends chosen bytes. A spy on
// reopenRequested shows which requests the running instance acted on. It answers only while this
// thread handles events, so the tests wait with waitFor(), QTRY_COMPARE or qWait() and not with a
// plain block. Each test has a temporary folder of its own for the socket, which keeps the tests
// apart from each other.
class TestSingleInstance : public QObject
{
    Q_OBJECT

    // A later start runs in its own thread: it blocks on the answer, which the running
    // instance gives from this thread's event loop.
    static std::future<SingleInstance::Role> startAgain(const QString& folder,
                                                        const QStringList& files)
    {
        // launch::async is needed: a deferred task would start only in get(), and waitFor() would
        // loop for ever on a state that does not become ready. The arguments are copied, as the
        // thread may outlast the caller's references.
        return std::async(std::launch::async, [folder, files] {
            SingleInstance later(folder);
            return later.claim(files);
        });
    }
    static SingleInstance::Role waitFor(std::future<SingleInstance::Role>& f)
    {
        // Calling get() at once would block this thread while the later start waits for an answer
        // that only this thread's events can bring.
        while (f.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return f.get();
    }

private Q_SLOTS:
    void aLaterStartHandsItsFilesToTheRunningOne_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("received");
        QTest::newRow("reopen only") << QStringList() << QStringList();
        // Relative names are completed from the working directory of the later start. Here both
        // share one process, so QDir::current() gives the expected path.
        QTest::newRow("relative and absolute")
            << QStringList({QStringLiteral("Other.birthdays"), QStringLiteral("/x/Y.birthdays")})
            << QStringList({QDir::current().absoluteFilePath(QStringLiteral("Other.birthdays")),
                            QStringLiteral("/x/Y.birthdays")});
        // Shows that names are not split at line breaks on the way.
        QTest::newRow("a name with a line break")
            << QStringList{QStringLiteral("/x/a\nb.birthdays")}
            << QStringList{QStringLiteral("/x/a\nb.birthdays")};
    }
    void aLaterStartHandsItsFilesToTheRunningOne()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, received);
        QTemporaryDir dir;
        SingleInstance running(dir.path());
        // Must come before startAgain(), or the later start could find nobody and become primary
        // itself.
        QCOMPARE(running.claim({}), SingleInstance::Role::Primary);
        QSignalSpy reopened(&running, &SingleInstance::reopenRequested);
        auto later = startAgain(dir.path(), files);
        QCOMPARE(waitFor(later), SingleInstance::Role::Forwarded);
        QTRY_COMPARE(reopened.count(), 1);
        QCOMPARE(reopened.first().first().toStringList(), received);
        // The socket is the user's alone.
        QCOMPARE(QFileInfo(running.socketPath()).permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }

    // An instance that crashed leaves its socket behind; nobody answers there.
    void aSocketLeftBehindIsTakenOver()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Quillmere.socket"));
        // A bare socket is used because QLocalServer removes its file when it closes. bind() makes
        // the file, nobody listens on it, and close() leaves it there.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(path));

        SingleInstance running(dir.path());
        QCOMPARE(running.claim({}), SingleInstance::Role::Primary);
        QSignalSpy reopened(&running, &SingleInstance::reopenRequested);
        auto later = startAgain(dir.path(), {});
        QCOMPARE(waitFor(later), SingleInstance::Role::Forwarded);
        QTRY_COMPARE(reopened.count(), 1);
    }

    void aRequestThatIsNotOursChangesNothing()
    {
        QTemporaryDir dir;
        SingleInstance running(dir.path());
        QCOMPARE(running.claim({}), SingleInstance::Role::Primary);
        QSignalSpy reopened(&running, &SingleInstance::reopenRequested);
        QLocalSocket socket;
        socket.connectToServer(running.socketPath());
        QVERIFY(socket.waitForConnected(2000));
        // A well-formed list that does not begin with "reopen", then relative paths only.
        QByteArray foreign;
        {
            QDataStream out(&foreign, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_6_4);
            out << QStringList{QStringLiteral("delete"), QStringLiteral("/x")};
        }
        socket.write(foreign);
        socket.flush();
        // Taken (the answer comes), but not acted on.
        QByteArray answer;
        // QTRY_COMPARE evaluates its expression again and again, so += gathers an answer that
        // comes in pieces. Only once the answer is there does the count of 0 below mean anything.
        QTRY_COMPARE(answer += socket.readAll(), QByteArray("received\n"));
        QCOMPARE(reopened.count(), 0);

        QLocalSocket second;
        second.connectToServer(running.socketPath());
        QVERIFY(second.waitForConnected(2000));
        // A proper request with a relative path: the reopen goes through, but the path is dropped.
        // The count of 1 also shows that the foreign request raised no late signal.
        second.write(SingleInstance::encodeRequest({QStringLiteral("relative.birthdays")}));
        second.flush();
        QTRY_COMPARE(reopened.count(), 1);
        QCOMPARE(reopened.first().first().toStringList(), QStringList());
    }

    void aRequestInPiecesIsTakenWholeAndTheSocketGoesWithTheInstance()
    {
        QTemporaryDir dir;
        QString path;
        {
            SingleInstance running(dir.path());
            QCOMPARE(running.claim({}), SingleInstance::Role::Primary);
            path = running.socketPath();
            QSignalSpy reopened(&running, &SingleInstance::reopenRequested);
            QLocalSocket socket;
            socket.connectToServer(path);
            QVERIFY(socket.waitForConnected(2000));
            const QByteArray request =
                SingleInstance::encodeRequest({QStringLiteral("/a/b.birthdays")});
            // A QDataStream list starts with a four-byte count, so five bytes stop inside the
            // length of the first text. The instance must wait for the rest and give neither
            // signal nor answer until then.
            socket.write(request.left(5));
            socket.flush();
            QTest::qWait(50);
            QCOMPARE(reopened.count(), 0);
            QCOMPARE(socket.bytesAvailable(), qint64(0));
            socket.write(request.mid(5));
            socket.flush();
            QTRY_COMPARE(reopened.count(), 1);
            QCOMPARE(reopened.first().first().toStringList(), QStringList{"/a/b.birthdays"});
            QByteArray answer;
        QTRY_COMPARE(answer += socket.readAll(), QByteArray("received\n"));
            QVERIFY(QFileInfo::exists(path));
        }
        // The socket file goes when the instance is destroyed at the end of the block, not after a
        // request has been served.
        QVERIFY(!QFileInfo::exists(path));
    }

    // A list that claims more texts than any request can hold is not decoded at all.
    void aWildCountEndsTheConnection()
    {
        QTemporaryDir dir;
        SingleInstance running(dir.path());
        QCOMPARE(running.claim({}), SingleInstance::Role::Primary);
        QSignalSpy reopened(&running, &SingleInstance::reopenRequested);
        QLocalSocket wild;
        wild.connectToServer(running.socketPath());
        QVERIFY(wild.waitForConnected(2000));
        // Read big-endian, the first four bytes claim 2147483647 texts, and only four bytes
        // follow. An instance that waited for the rest would keep the connection open, so the test
        // looks for it to be closed.
        wild.write(QByteArray::fromHex("7fffffff00000000"));
        wild.flush();
        QTRY_COMPARE(wild.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(reopened.count(), 0);

        // Dropping that connection must leave the instance able to serve the next start.
        auto later = startAgain(dir.path(), {});
        QCOMPARE(waitFor(later), SingleInstance::Role::Forwarded);
        QTRY_COMPARE(reopened.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
