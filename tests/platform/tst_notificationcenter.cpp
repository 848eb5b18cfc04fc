/*
 * Checks that a posted notification reaches its observers before post() returns, carrying its
 * name, sender and user info, and that a name fires its own signal and no other of the named ones.
 * Observers are lambdas that append to a local list, so one comparison of that list shows who ran,
 * how often and in what order.
 */
#include "platform/notificationcenter.h"

#include <QTest>

class TestNotificationCenter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deliversSynchronouslyToEveryObserverWithSenderAndUserInfo()
    {
        NotificationCenter center;
        QObject sender;
        QList<QString> order;
        Notification seen;
        // Declared after the locals the lambdas capture, so it is destroyed first and its
        // connections end while those locals still exist.
        QObject context;
        connect(&center, &NotificationCenter::birthdayChangedNotification, &context,
                [&](const Notification& n) {
                    order << QStringLiteral("first");
                    // Copied so that the fields can be compared once post() has returned.
                    seen = n;
                });
        connect(&center, &NotificationCenter::birthdayChangedNotification, &context,
                [&](const Notification&) { order << QStringLiteral("second"); });
        // Must stay silent: if it ran, its extra entry would make the list comparison fail.
        connect(&center, &NotificationCenter::dayChanged, &context,
                [&](const Notification&) { order << QStringLiteral("wrong signal"); });
        // Expected last in the list, which fixes that the named signal is emitted before the
        // general one.
        connect(&center, &NotificationCenter::posted, &context,
                [&](const Notification& n) { order << QStringLiteral("any:") + n.name; });

        center.post(Notifications::BirthdayChanged, &sender,
                    {{Notifications::IsDueToLoadingFileKey, true}});

        // Every observer has run before post() returned.
        QCOMPARE(order, (QList<QString>{QStringLiteral("first"), QStringLiteral("second"),
                                         QStringLiteral("any:BirthdayChangedNotification")}));
        QCOMPARE(seen.name, QStringLiteral("BirthdayChangedNotification"));
        QCOMPARE(seen.sender.data(), &sender);
        QCOMPARE(seen.userInfo.value(Notifications::IsDueToLoadingFileKey).toBool(), true);
    }

    void eachNameReachesItsOwnSignal_data()
    {
        // The column name must match the variable in QFETCH below.
        QTest::addColumn<QString>("name");
        QTest::newRow("file") << Notifications::BirthdayFileChanged;
        QTest::newRow("day") << Notifications::DayChanged;
        QTest::newRow("screen") << Notifications::ScreenRectChanged;
        QTest::newRow("reopen") << Notifications::ApplicationReopen;
        QTest::newRow("prefs") << Notifications::PrefsChanged;
        QTest::newRow("alpha") << Notifications::WindowAlpha;
        QTest::newRow("responder") << Notifications::ResponderDidBecomeFirstResponder;
    }

    void eachNameReachesItsOwnSignal()
    {
        QFETCH(QString, name);
        NotificationCenter c;
        QStringList hits;
        QObject ctx;
        // The label is captured by value because the parameter is a reference that may not outlive
        // this call, while hits is shared by reference so it can be read after the post.
        auto on = [&](auto signal, const QString& label) {
            connect(&c, signal, &ctx, [&hits, label](const Notification&) { hits << label; });
        };
        on(&NotificationCenter::birthdayChangedNotification, Notifications::BirthdayChanged);
        on(&NotificationCenter::birthdayFileChanged, Notifications::BirthdayFileChanged);
        on(&NotificationCenter::dayChanged, Notifications::DayChanged);
        on(&NotificationCenter::screenRectChanged, Notifications::ScreenRectChanged);
        on(&NotificationCenter::applicationReopen, Notifications::ApplicationReopen);
        on(&NotificationCenter::prefsChangedNotification, Notifications::PrefsChanged);
        on(&NotificationCenter::windowAlphaNotification, Notifications::WindowAlpha);
        on(&NotificationCenter::responderDidBecomeFirstResponder,
           Notifications::ResponderDidBecomeFirstResponder);
        c.post(name, nullptr);
        // Comparing the whole list catches a missing, wrong or repeated delivery: the "day" row
        // must leave exactly one entry, the DayChanged name.
        QCOMPARE(hits, QStringList{name});
    }
};

QTEST_GUILESS_MAIN(TestNotificationCenter)
#include "tst_notificationcenter.moc"
