/*
 * Runs DesktopNotifications against a fake notification server over a real but private D-Bus
 * daemon, and checks what is sent and how replies and signals change its state. initTestCase
 * starts the daemon and keeps its address; each test then opens its own named connections. Server
 * and client share one thread, so calls and replies move only while the event loop runs, which is
 * why results are awaited with QTRY macros. Tests that register the service release its name and
 * drop their connections at the end, so that the next can start afresh.
 */
#include "desktop/ui/desktopnotifications.h"
#include "testenvironment.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

// A notification server on a private bus, in the test's own process, that keeps what it is
// sent.
class FakeNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // The arguments of one Notify call. Notify fills it by position, so the order of the fields
    // must match the braces there, which is not the order of its parameters: icon comes after
    // actions.
    struct Call
    {
        QString appName;
        uint replacesId;
        QString summary;
        QString body;
        QStringList actions;
        QString icon;
        QVariantMap hints;
    };
    QList<Call> calls;
    QList<uint> closed;
    // Without "body-markup" the body is expected unchanged. A test that wants another set alters
    // it before the client can ask.
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
    // Raised before use, so the first new notification gets 42 and the next 43.
    uint nextId = 41;

public Q_SLOTS:
    // These slots are exported over the bus, so their names and parameter types are the interface
    // itself: renaming one or changing a type makes the client's call fail.
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString& appName, uint replacesId, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int)
    {
        calls.append({appName, replacesId, summary, body, actions, icon, hints});
        // A replaced notification keeps its id and uses up no new one.
        return replacesId ? replacesId : ++nextId;
    }
    void CloseNotification(uint id) { closed.append(id); }
};

class TestDesktopNotifications : public QObject
{
    Q_OBJECT

    QProcess m_daemon;
    // Filled by initTestCase; connect cannot work before that.
    QString m_address;

    // The name must be new for each connection: Qt hands back the existing one for a name in use,
    // and server and client would then be the same peer.
    QDBusConnection connect(const QString& name)
    {
        return QDBusConnection::connectToBus(m_address, name);
    }

    // Sends a signal as the server would. The service name is passed as the interface, since both
    // are the same here. send does not wait for delivery, so the caller has to.
    void emitSignal(QDBusConnection& bus, const QString& name, const QVariantList& args)
    {
        QDBusMessage message = QDBusMessage::createSignal(DesktopNotifications::Path,
                                                          DesktopNotifications::Service, name);
        message.setArguments(args);
        bus.send(message);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Skipping in initTestCase skips all tests of the class.
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed (scripts/install-deps installs it)");
        // Without forking, m_daemon is the bus itself and terminate ends it. The address goes to
        // descriptor 1, standard output, where it is read below.
        m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address=1")});
        QVERIFY(m_daemon.waitForStarted());
        // Waits for a whole line, so that the address is not read half written.
        QTRY_VERIFY(m_daemon.canReadLine());
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
    }

    void cleanupTestCase()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    void replacesInsteadOfStackingAndReportsItsAction()
    {
        QDBusConnection server = connect(QStringLiteral("server1"));
        FakeNotificationServer fake;
        // The object is registered before the name, so a client that finds the service also finds
        // Notify.
        QVERIFY(server.registerObject(DesktopNotifications::Path, &fake,
                                      QDBusConnection::ExportAllSlots));
        QVERIFY(server.registerService(DesktopNotifications::Service));

        DesktopNotifications notifications(connect(QStringLiteral("client1")));
        notifications.show(QStringLiteral("Birthdays"), QStringLiteral("Ann – today"),
                           QStringLiteral("Show"));
        QTRY_COMPARE(fake.calls.size(), 1);
        // The id comes with the reply, after the server has recorded the call, so it needs a wait
        // of its own.
        QTRY_COMPARE(notifications.currentId(), 42u);
        QCOMPARE(fake.calls[0].appName, QStringLiteral("Quillmere"));
        QCOMPARE(fake.calls[0].replacesId, 0u);
        QCOMPARE(fake.calls[0].summary, QStringLiteral("Birthdays"));
        QCOMPARE(fake.calls[0].body, QStringLiteral("Ann – today"));
        // Actions come in pairs of key and label; "default" is the key that ActionInvoked sends
        // back below.
        QCOMPARE(fake.calls[0].actions, (QStringList{"default", "Show"}));
        QCOMPARE(fake.calls[0].icon, QStringLiteral("quillmere"));
        QCOMPARE(fake.calls[0].hints.value(QStringLiteral("urgency")).toInt(), 1);
        QVERIFY(!fake.calls[0].hints.contains(QStringLiteral("image-data")));

        // Low urgency, and the picture itself for a server that cannot find the icon.
        QImage picture(16, 8, QImage::Format_RGBA8888);
        picture.fill(Qt::red);
        notifications.show({QStringLiteral("Birthdays"), QStringLiteral("Bob – tomorrow"),
                            QStringLiteral("Show"), 0, picture});
        QTRY_COMPARE(fake.calls.size(), 2);
        // The id from the first reply is passed on, so the server replaces 42 instead of adding a
        // second notification.
        QCOMPARE(fake.calls[1].replacesId, 42u);
        QCOMPARE(fake.calls[1].hints.value(QStringLiteral("urgency")).toInt(), 0);
        // The picture is a structure with no registered type, so it arrives undecoded and is read
        // by hand, in exactly the order in which it was sent.
        const auto image =
            fake.calls[1].hints.value(QStringLiteral("image-data")).value<QDBusArgument>();
        int width = 0, height = 0, stride = 0, bits = 0, channels = 0;
        bool alpha = false;
        QByteArray bytes;
        image.beginStructure();
        image >> width >> height >> stride >> alpha >> bits >> channels >> bytes;
        image.endStructure();
        // 16 pixels of 4 channels with 8 bits each make a stride of 64 bytes, and 8 rows of them
        // 512 bytes.
        QCOMPARE(QList<int>({width, height, stride, bits, channels}), QList<int>({16, 8, 64, 8, 4}));
        QVERIFY(alpha);
        QCOMPARE(bytes.size(), 16 * 8 * 4);
        // The first pixel is opaque red in the order red, green, blue, alpha.
        QCOMPARE(bytes.left(4), QByteArray("\xff\x00\x00\xff", 4));

        QSignalSpy activated(&notifications, &DesktopNotifications::activated);
        // Id 7 is not ours and is sent first. Signals of one connection arrive in order, so once
        // the one for 42 has been counted, a count of 1 shows that 7 was ignored.
        emitSignal(server, QStringLiteral("ActionInvoked"), {7u, QStringLiteral("default")});
        emitSignal(server, QStringLiteral("ActionInvoked"), {42u, QStringLiteral("default")});
        QTRY_COMPARE(activated.size(), 1);

        // Closed by the user: the next one is a new notification.
        emitSignal(server, QStringLiteral("NotificationClosed"), {42u, 2u});
        // The id has to be gone before the next show, or that would still ask to replace 42.
        QTRY_COMPARE(notifications.currentId(), 0u);
        notifications.show(QStringLiteral("Birthdays"), QStringLiteral("x"),
                           QStringLiteral("Show"));
        QTRY_COMPARE(fake.calls.size(), 3);
        QCOMPARE(fake.calls[2].replacesId, 0u);
        QTRY_COMPARE(notifications.currentId(), 43u);

        notifications.close();
        QTRY_COMPARE(fake.closed, QList<uint>{43u});
        // The fake sends no NotificationClosed, so close must have reset the id by itself.
        QCOMPARE(notifications.currentId(), 0u);
        server.unregisterService(DesktopNotifications::Service);
        QDBusConnection::disconnectFromBus(QStringLiteral("client1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("server1"));
    }

    void requestsWhileOneIsOnItsWayKeepOnlyTheLatest()
    {
        QDBusConnection server = connect(QStringLiteral("server2"));
        FakeNotificationServer fake;
        QVERIFY(server.registerObject(DesktopNotifications::Path, &fake,
                                      QDBusConnection::ExportAllSlots));
        QVERIFY(server.registerService(DesktopNotifications::Service));
        DesktopNotifications notifications(connect(QStringLiteral("client2")));
        // The event loop does not run between these calls, so the later ones come while the first
        // is still under way. Each takes the place of the one waiting, and only body "3" is sent.
        for (int i = 0; i < 4; ++i)
            notifications.show(QStringLiteral("Birthdays"), QString::number(i),
                               QStringLiteral("Show"));
        QTRY_VERIFY(!notifications.isBusy());
        // Gives a second Notify, if there were one, time to arrive before the calls are counted.
        QTest::qWait(50);
        QCOMPARE(fake.calls.size(), 1);
        QCOMPARE(fake.calls[0].body, QStringLiteral("3"));
        server.unregisterService(DesktopNotifications::Service);
        QDBusConnection::disconnectFromBus(QStringLiteral("client2"));
        QDBusConnection::disconnectFromBus(QStringLiteral("server2"));
    }

    void markupIsEscapedWhereTheServerReadsIt()
    {
        QDBusConnection server = connect(QStringLiteral("server3"));
        FakeNotificationServer fake;
        // Added before the client exists, so its question about capabilities gets this answer.
        fake.capabilities.append(QStringLiteral("body-markup"));
        QVERIFY(server.registerObject(DesktopNotifications::Path, &fake,
                                      QDBusConnection::ExportAllSlots));
        QVERIFY(server.registerService(DesktopNotifications::Service));
        DesktopNotifications notifications(connect(QStringLiteral("client3")));
        notifications.show(QStringLiteral("Birthdays"), QStringLiteral("Tom & <b>Jerry</b>"),
                           QStringLiteral("Show"));
        QTRY_COMPARE(fake.calls.size(), 1);
        // The ampersand has to be escaped before the angle brackets, or "&lt;" would turn into
        // "&amp;lt;".
        QCOMPARE(fake.calls[0].body, QStringLiteral("Tom &amp; &lt;b&gt;Jerry&lt;/b&gt;"));
        server.unregisterService(DesktopNotifications::Service);
        QDBusConnection::disconnectFromBus(QStringLiteral("client3"));
        QDBusConnection::disconnectFromBus(QStringLiteral("server3"));
    }

    void withoutAServiceTheFailureIsLoggedOnce()
    {
        LogCapture log;
        // The bus works but nobody owns the service name, so the call comes back as an error and
        // the client must stop being busy.
        DesktopNotifications notifications(connect(QStringLiteral("client4")));
        notifications.show(QStringLiteral("Birthdays"), QStringLiteral("a"),
                           QStringLiteral("Show"));
        QTRY_VERIFY(!notifications.isBusy());
        notifications.show(QStringLiteral("Birthdays"), QStringLiteral("b"),
                           QStringLiteral("Show"));
        QTRY_VERIFY(!notifications.isBusy());
        QTest::qWait(20);
        // Both requests fail, but only the first may write the line.
        int failures = 0;
        for (const QString& line : log.lines())
            failures += line.contains(QStringLiteral("no notification could be shown")) ? 1 : 0;
        QCOMPARE(failures, 1);
        QCOMPARE(notifications.currentId(), 0u);
        notifications.close(); // nothing to close, nothing breaks
        QDBusConnection::disconnectFromBus(QStringLiteral("client4"));
    }

    void withoutABusNothingBreaks()
    {
        LogCapture log;
        DesktopNotifications notifications(QDBusConnection::connectToBus(
            QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nobus")));
        notifications.show(QStringLiteral("Birthdays"), QStringLiteral("a"),
                           QStringLiteral("Show"));
        notifications.show(QStringLiteral("Birthdays"), QStringLiteral("b"),
                           QStringLiteral("Show"));
        // Checked without waiting: on a connection that never opened, show gives up at once
        // instead of staying busy for a reply.
        QVERIFY(!notifications.isBusy());
        QCOMPARE(log.lines().filter(QStringLiteral("no notification could be shown")).size(), 1);
        QDBusConnection::disconnectFromBus(QStringLiteral("nobus"));
    }
};

QTEST_GUILESS_MAIN(TestDesktopNotifications)
#include "tst_desktopnotifications.moc"
