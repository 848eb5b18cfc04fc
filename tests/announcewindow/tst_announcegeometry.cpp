/*
 * Checks the announcement window's arithmetic and its small decisions without opening a window:
 * where it sits, how large it gets, how rows and texts are measured, how an address becomes a
 * mailto link and which platform and session bus the environment calls for. Where there are many
 * cases, a data function lists them and its partner of the same name runs them one by one. Corner
 * positions are worked out with the origin at the bottom left and y growing upward, then turned
 * over for Qt.
 */
#include "announcewindow/announcegeometry.h"
#include "announcewindow/mailto.h"
#include "announcewindow/platformoverride.h"

#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace AnnounceGeometry;

class TestAnnounceGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // For a 300 × 100 window with a margin of 5. Codes 0 and 1 are top left and right, 2 and 3
    // bottom left and right; y is the window's lower edge, so top means 600 - 100 - 5 = 495. The
    // codes 9 and -1 give the area's own origin.
    void corners_data()
    {
        QTest::addColumn<QRectF>("screen");
        QTest::addColumn<qint64>("corner");
        QTest::addColumn<QPointF>("origin");
        const QRectF area(0, 0, 800, 600);
        QTest::newRow("bottom right (default)") << area << qint64(3) << QPointF(495, 5);
        QTest::newRow("top left") << area << qint64(0) << QPointF(5, 495);
        QTest::newRow("top right") << area << qint64(1) << QPointF(495, 495);
        QTest::newRow("bottom left") << area << qint64(2) << QPointF(5, 5);
        QTest::newRow("unknown code: origin, no margin") << area << qint64(9) << QPointF(0, 0);
        QTest::newRow("negative code") << QRectF(10, 20, 800, 600) << qint64(-1) << QPointF(10, 20);
        QTest::newRow("800.5 wide: cut toward zero")
            << QRectF(0, 0, 800.5, 600) << qint64(3) << QPointF(495, 5);
        // 100 + 800.5 - 300 - 5 = 595.5 is cut to 595, and 40 + 600 - 100 - 5 = 535.
        QTest::newRow("offset area")
            << QRectF(100, 40, 800.5, 600) << qint64(1) << QPointF(595, 535);
        // An empty area goes through the same sum: 0 - 300 - 5 = -305.
        QTest::newRow("no screen: empty area") << QRectF() << qint64(3) << QPointF(-305, 5);
    }

    void corners()
    {
        QFETCH(QRectF, screen);
        QFETCH(qint64, corner);
        QFETCH(QPointF, origin);
        QCOMPARE(cornerOrigin(screen, QSizeF(300, 100), corner), origin);
    }

    // Each flip uses the primary screen's height of 800, for other screens too. The second screen,
    // 600 high, has its lower edge at 800 - 600 = 200, so the window's is at 205, and 800 - 205 -
    // 100 gives Qt's y of 495.
    void convertsOnceBetweenQtAndBottomLeft()
    {
        // A 1000 × 800 primary screen with a panel of 30 at the top: Qt's usable rectangle is
        // (0, 30, 1000, 770), the bottom-left one (0, 0, 1000, 770).
        const QRectF qtUsable(0, 30, 1000, 770);
        QCOMPARE(toBottomLeft(qtUsable, 800), QRectF(0, 0, 1000, 770));
        QCOMPARE(fromBottomLeft(toBottomLeft(qtUsable, 800), 800), qtUsable);
        // Bottom right: 5 from the right and the bottom edge in Qt's terms as well.
        QCOMPARE(cornerFrame(qtUsable, 800, QSizeF(300, 100), 3), QRectF(695, 695, 300, 100));
        // Top left: 5 below the panel.
        QCOMPARE(cornerFrame(qtUsable, 800, QSizeF(300, 100), 0), QRectF(5, 35, 300, 100));
        // A second screen to the right, 600 high, aligned at the top.
        QCOMPARE(cornerFrame(QRectF(1000, 0, 800, 600), 800, QSizeF(300, 100), 3),
                 QRectF(1495, 495, 300, 100));
    }

    // 80 rows of 23 pixels on a laptop's usable height: cut to fit inside the margins; a
    // short list or a narrow one keeps its own size; no room at all is no size.
    void fittedSizes_data()
    {
        QTest::addColumn<QSizeF>("natural");
        QTest::addColumn<QSizeF>("usable");
        QTest::addColumn<QSizeF>("fitted");
        // 80 * 23 + 16 is 1856; the height is cut to 768 - 2 * 5 = 758 and the width is left
        // alone.
        QTest::newRow("taller than the screen")
            << QSizeF(287, 80 * 23 + 16) << QSizeF(1366, 768) << QSizeF(287, 758);
        QTest::newRow("fits") << QSizeF(287, 120) << QSizeF(1366, 768) << QSizeF(287, 120);
        QTest::newRow("wider than the screen")
            << QSizeF(2000, 120) << QSizeF(1366, 768) << QSizeF(1356, 120);
        // 600.7 - 10 = 590.7 is cut to 590, not rounded up into the margin.
        QTest::newRow("a fractional usable area, cut down")
            << QSizeF(300, 1000) << QSizeF(800, 600.7) << QSizeF(300, 590);
        QTest::newRow("no screen") << QSizeF(300, 100) << QSizeF() << QSizeF(0, 0);
    }

    void fittedSizes()
    {
        QFETCH(QSizeF, natural);
        QFETCH(QSizeF, usable);
        QFETCH(QSizeF, fitted);
        QCOMPARE(fittedSize(natural, usable), fitted);
    }

    void rowsBelowTheView_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("first");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("below");
        // Rows of 23 pixels in a view of 700: 30 whole rows (a part of a 31st does not count).
        QTest::newRow("at the top") << 80 << 0 << 700.0 << 50;
        // 80 - 45 - 30 whole rows leaves 5. The result stops at 0 and does not go negative, as
        // with 10 rows in room for 30.
        QTest::newRow("scrolled") << 80 << 45 << 700.0 << 5;
        QTest::newRow("at the end") << 80 << 50 << 700.0 << 0;
        QTest::newRow("all shown") << 10 << 0 << 700.0 << 0;
        QTest::newRow("no rows") << 0 << 0 << 700.0 << 0;
        QTest::newRow("no height") << 5 << 0 << 0.0 << 5;
    }

    void rowsBelowTheView()
    {
        QFETCH(int, rows);
        QFETCH(int, first);
        QFETCH(double, height);
        QFETCH(int, below);
        QCOMPARE(rowsBelow(rows, first, height, 23), below);
        // A row height of 0 gives 0 instead of a division by zero.
        QCOMPARE(rowsBelow(rows, first, height, 0), 0);
    }

    // Twice the font height has to give about twice the measures. The - 1 leaves one pixel of
    // slack: with a padding of 6 for the small font, 11 is enough for the large one. Height 0
    // gives no padding.
    void proportionsGrowWithTheFont()
    {
        const Proportions small = proportionsForFont(17);
        const Proportions large = proportionsForFont(34);
        QVERIFY(small.padding >= 6 && small.spacing.height() >= 3);
        QVERIFY(large.padding >= 2 * small.padding - 1);
        QVERIFY(large.spacing.width() >= 2 * small.spacing.width() - 1);
        QVERIFY(large.radius > small.radius);
        QCOMPARE(proportionsForFont(0).padding, 0);
    }

    // The index counts from 0. One that fits no screen, such as 7, -1 or 2 with two screens, falls
    // back to the first; the main screen is used when the list is empty.
    void screenChoice_data()
    {
        QTest::addColumn<qint64>("index");
        QTest::addColumn<int>("expected"); // index into the screens, -1 main screen, -2 empty
        QTest::addColumn<int>("screens");
        QTest::newRow("7 with two screens: the first") << qint64(7) << 0 << 2;
        QTest::newRow("-1, the default: the first") << qint64(-1) << 0 << 2;
        QTest::newRow("1 with two screens: the second") << qint64(1) << 1 << 2;
        QTest::newRow("2 with two screens: the first") << qint64(2) << 0 << 2;
        QTest::newRow("no screens listed: the main screen") << qint64(0) << -1 << 0;
    }

    void screenChoice()
    {
        QFETCH(qint64, index);
        QFETCH(int, expected);
        QFETCH(int, screens);
        const QList<QRectF> all{QRectF(0, 0, 800, 600), QRectF(800, 0, 1024, 768)};
        const QRectF main(0, 0, 640, 480);
        const QRectF got = announceScreenRect(all.mid(0, screens), main, index);
        QCOMPARE(got, expected == -1 ? main : all.at(expected));
        QCOMPARE(announceScreenRect({}, std::nullopt, 0), QRectF());
    }

    void sizeOfRowsAndColumns()
    {
        TableMeasures t;
        t.columnWidths = {columnWidth({80.2}), columnWidth({40})};
        t.rows = 1;
        t.rowHeight = 17;
        t.spacing = QSizeF(3, 2);
        t.decoration = QSizeF(0, 22);
        QCOMPARE(t.columnWidths, (std::vector<double>{81, 40}));
        // Spacing counts once more than there are columns or rows: 81 + 40 + 3 * 3 = 130 wide, and
        // 17 + 2 * 2 + 22 = 43 high.
        QCOMPARE(windowSize(t), QSizeF(130, 43));
        // Without rows and columns only the decoration and one spacing remain.
        QCOMPARE(windowSize({{}, 0, 17, QSizeF(3, 2), QSizeF(0, 22)}), QSizeF(3, 24));
        // No cells, no width; otherwise the widest cell counts, rounded up, as 80.2 became 81
        // above.
        QCOMPARE(columnWidth({}), 0.0);
        QCOMPARE(columnWidth({12.1, 30, 29.9}), 30.0);
    }

    // The largest of the four fonts decides and the extra is added unrounded; a negative one
    // shrinks the row, 15 - 3 = 12.
    void rowHeightAddsToTheLargestFont()
    {
        QCOMPARE(rowHeight({15, 15, 15, 15}, 4), 19.0);
        QCOMPARE(rowHeight({14, 17.5, 15, 12}, 0), 17.5);
        QCOMPARE(rowHeight({15, 15, 15, 15}, -3), 12.0);
    }

    // The top edge moves down, 10 + 4 = 14, and the height is what remains to the old bottom, 24 -
    // 4 = 20, not the natural 17.
    void textIsCentredRoundingUp()
    {
        // Natural height 17 in 24: 3.5 rounds up to 4.
        QCOMPARE(centeredTextRect(QRectF(2, 10, 50, 24), 17), QRectF(2, 14, 50, 20));
        QCOMPARE(centeredTextRect(QRectF(0, 0, 50, 17), 17), QRectF(0, 0, 50, 17));
        QCOMPARE(centeredTextRect(QRectF(0, 0, 50, 20), 16), QRectF(0, 2, 50, 18));
    }

    void mailtoKeepsTheAddressOneAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << QStringLiteral("ann@example.org");
        QTest::newRow("query") << QStringLiteral("ann@example.org?cc=eve@evil.example");
        QTest::newRow("headers") << QStringLiteral("ann@example.org&bcc=eve@evil.example");
        QTest::newRow("percent") << QStringLiteral("ann%40x@example.org");
        QTest::newRow("line break") << QStringLiteral("ann@example.org\r\nBcc: eve@evil.example");
        QTest::newRow("blanks and comma") << QStringLiteral("ann @example.org, eve@evil.example");
        QTest::newRow("fragment") << QStringLiteral("ann@example.org#x");
        QTest::newRow("non-ASCII") << QStringLiteral("jörg@exämple.de");
    }

    void mailtoKeepsTheAddressOneAddress()
    {
        QFETCH(QString, address);
        const QUrl url = mailtoUrl(address);
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QVERIFY(!url.hasQuery());
        QVERIFY(!url.hasFragment());
        // Decoded in full, the path must be the input again, so a literal %40 in the address has
        // itself to be escaped, as %2540, to survive.
        QCOMPARE(url.path(QUrl::FullyDecoded), address);
        const QByteArray encoded = url.toEncoded();
        QVERIFY(encoded.startsWith("mailto:"));
        for (const char c : QByteArrayLiteral("?&,#\r\n =")) {
            if (c)
                QVERIFY2(!encoded.contains(c), encoded.constData());
        }
    }

    void mailtoOfAPlainAddressIsReadable()
    {
        // @ and the dot stay as they are, while + and ? are escaped.
        QCOMPARE(mailtoUrl(QStringLiteral("ann.lee+x@example.org")).toEncoded(),
                 QByteArrayLiteral("mailto:ann.lee%2Bx@example.org"));
        QCOMPARE(mailtoUrl(QStringLiteral("a?b@x")).toEncoded(),
                 QByteArrayLiteral("mailto:a%3Fb@x"));
    }

    // xcb is chosen when two things hold: the session is Wayland, by WAYLAND_DISPLAY or
    // XDG_SESSION_TYPE, and DISPLAY names an X server. A QT_QPA_PLATFORM already set is left
    // alone. An empty result means no override.
    void platformForTheSession_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("platform");
        QTest::newRow("X11 session")
            << QStringList{"DISPLAY=:0", "XDG_SESSION_TYPE=x11"} << QString();
        QTest::newRow("Wayland with XWayland")
            << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1"} << QStringLiteral("xcb");
        QTest::newRow("Wayland by session type")
            << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:1"} << QStringLiteral("xcb");
        QTest::newRow("Wayland without XWayland")
            << QStringList{"WAYLAND_DISPLAY=wayland-0"} << QString();
        QTest::newRow("the user's choice wins")
            << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1", "QT_QPA_PLATFORM=wayland"}
            << QString();
        QTest::newRow("nothing at all") << QStringList{} << QString();
    }

    void platformForTheSession()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, platform);
        QProcessEnvironment env;
        // Split at the first = only; the rest of the entry, with any further = signs, is the
        // value.
        for (const QString& entry : environment)
            env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
        QCOMPARE(platformOverrideForSession(env), platform);
    }

    // An address in the environment, or a listening socket named bus in XDG_RUNTIME_DIR, leaves
    // things as they are; with neither the answer is "disabled:".
    void sessionBusWithoutAutolaunch_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("socket");
        QTest::addColumn<QString>("override");
        QTest::newRow("a bus named") << "unix:path=/run/x" << false << QString();
        QTest::newRow("the login session's socket") << QString() << true << QString();
        QTest::newRow("no bus at all") << QString() << false << "disabled:";
    }

    void sessionBusWithoutAutolaunch()
    {
        QFETCH(QString, address);
        QFETCH(bool, socket);
        QFETCH(QString, override);
        QTemporaryDir runtime;
        QProcessEnvironment env;
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        if (!address.isEmpty())
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        // Declared outside the if so that it still listens when the environment is examined.
        QLocalServer server;
        if (socket) {
            server.setSocketOptions(QLocalServer::UserAccessOption);
            QVERIFY(server.listen(runtime.filePath(QStringLiteral("bus"))));
        } else {
            // A plain file where the socket would be is no bus.
            QFile file(runtime.filePath(QStringLiteral("bus")));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(sessionBusOverride(env), override);
    }
};

QTEST_GUILESS_MAIN(TestAnnounceGeometry)
#include "tst_announcegeometry.moc"
