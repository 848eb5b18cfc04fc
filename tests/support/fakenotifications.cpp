// A notification service for the checks on the real program: it takes the session bus name
// org.freedesktop.Notifications, answers like a desktop's service, and writes one line per
// notification to standard output ("Notify <replaces id> <summary> | <body>").

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QTextStream>
#include <cstdio>

class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public Q_SLOTS:
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    uint Notify(const QString&, uint replacesId, const QString&, const QString& summary,
                const QString& body, const QStringList&, const QVariantMap&, int)
    {
        QString flat = body;
        flat.replace(QLatin1Char('\n'), QStringLiteral(" / "));
        std::printf("Notify %u %s | %s\n", replacesId, qPrintable(summary), qPrintable(flat));
        std::fflush(stdout);
        return replacesId ? replacesId : ++m_last;
    }
    void CloseNotification(uint id)
    {
        std::printf("Close %u\n", id);
        std::fflush(stdout);
    }

private:
    uint m_last = 0;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    FakeNotifications service;
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "fakenotifications: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "fakenotifications.moc"
