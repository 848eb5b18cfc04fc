/*
 * Puts the announce window's controller through its behaviour on a scripted desktop: where the
 * window sits, how it is sized and scrolled, when it shows or hides, and when it asks for
 * attention. A test usually writes settings and birthdays into the fixture first and then calls
 * start(), because the controller and window it examines are used only from there on. Later
 * changes reach the controller by a posted notification, a store change, a moved clock or a direct
 * call. Results are read from the window's frame and flags, from the view inside it and from the
 * record of attention calls.
 */
#include "announce/announcetablemodel.h"
#include "announcewindow/announceicons.h"
#include "announcewindow/announcegeometry.h"
#include "announcewindow/announceview.h"
#include "announcewindow/announcewindow.h"
#include "announcewindowfixture.h"
#include "platform/localization.h"
#include "settings/archiving.h"
#include "settings/guivalues.h"
#include "settings/settingskeys.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

class TestAnnounceWindowController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The tests compare whole texts such as "in 2 days" and "and 2 more", so the language is fixed
    // here and does not follow the machine's locale.
    void initTestCase() { Localization::install(QLocale(QStringLiteral("en_US"))); }

    void startsInTheBottomRightCornerWithoutAttention()
    {
        AnnounceWindowFixture f;
        f.store.addBirthdays({birthdayIn("Ann", 1), birthdayIn("Bob", 4)});
        f.start();
        QVERIFY(f.window().isVisible());
        const QRect frame = f.window().frameGeometry();
        // QRect::right() is the last pixel inside the rectangle, so one is added to get the edge
        // itself: on a screen 800 wide with a margin of 5 that edge is 795.
        QCOMPARE(frame.right() + 1, 800 - 5);
        QCOMPARE(frame.bottom() + 1, 600 - 5);
        // A window without a real size could still touch the right corner, so the width is checked
        // as well.
        QVERIFY(frame.width() > 20);
        // Ann's birthday is only a day away, yet the first display draws no attention.
        QCOMPARE(f.attention.calls(), QStringList());
        QCOMPARE(f.controller->model()->rowCount(), 2);
        QVERIFY(f.window().windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(f.window().testAttribute(Qt::WA_TranslucentBackground));
    }

    void emptyListStaysHiddenOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("dontShowIfEmpty");
        QTest::newRow("shown with the placeholder row") << false;
        QTest::newRow("hidden") << true;
    }

    void emptyListStaysHiddenOnlyWhenAsked()
    {
        QFETCH(bool, dontShowIfEmpty);
        AnnounceWindowFixture f;
        f.settings.store().setBool(dontShowIfEmpty, Keys::AnnounceDontShowIfEmpty);
        f.start();
        // No birthday is added to the store, so the setting alone decides between the two results.
        QCOMPARE(f.window().isVisible(), !dontShowIfEmpty);
        // A reopen follows the same rule.
        f.window().hide();
        // The window was hidden just before, so in the first row it can only be visible again if
        // the reopen showed it.
        testHub().post(Notifications::ApplicationReopen, nullptr);
        QCOMPARE(f.window().isVisible(), !dontShowIfEmpty);
    }

    void cornersAndScreens_data()
    {
        QTest::addColumn<int>("corner");
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("expected"); // where the frame's corner touches, 5 from the edges
        // Of the known corners 0 and 2 lie on the left, 0 and 1 at the top; the screen value -1
        // stands here for no particular screen.
        QTest::newRow("top left") << 0 << -1 << "5,5";
        QTest::newRow("top right") << 1 << -1 << "795,5";
        QTest::newRow("bottom left") << 2 << -1 << "5,595";
        QTest::newRow("bottom right") << 3 << -1 << "795,595";
        QTest::newRow("screen 7 of two: the first") << 3 << 7 << "795,595";
        // The second screen runs from 800 to 1824 across and from 0 to 768 down; less the margin
        // of 5 its bottom right corner is 1819,763.
        QTest::newRow("screen 1 of two: the second") << 3 << 1 << "1819,763";
        QTest::newRow("second screen, top left") << 0 << 1 << "805,5";
        // With corner 8 the frame's left edge is at 0 and its bottom edge at 600, the screen's own
        // edges.
        QTest::newRow("unknown corner: usable origin, no margin") << 8 << -1 << "0,600";
    }

    void cornersAndScreens()
    {
        QFETCH(int, corner);
        QFETCH(int, screen);
        QFETCH(QString, expected);
        AnnounceWindowFixture f;
        f.screens.setScreens({QRect(0, 0, 800, 600), QRect(800, 0, 1024, 768)},
                             QRect(0, 0, 800, 600));
        f.settings.store().setInteger(corner, Keys::AnnounceCorner);
        f.settings.store().setInteger(screen, Keys::AnnounceScreen);
        f.store.addBirthday(birthdayIn("Ann", 2));
        f.start();
        const QRect r = f.window().frameGeometry();
        // Picks the two frame edges that should touch the margin. For corner 2, for instance,
        // these are the left edge and the bottom edge, the latter plus one as bottom() is the last
        // pixel inside.
        const QPoint at(corner == 0 || corner == 2 ? r.left() : r.right() + 1,
                        corner == 0 || corner == 1 ? r.top() : r.bottom() + 1);
        // An unknown corner would fall through to right and bottom above, but its window is
        // expected to be held by its left and bottom edges, so that point is measured instead.
        const QPoint reached = corner > 3 ? QPoint(r.left(), r.bottom() + 1) : at;
        QCOMPARE(QStringLiteral("%1,%2").arg(reached.x()).arg(reached.y()), expected);
    }

    // Recomputes the window's size from the fonts, the header and the spacing, and expects the
    // frame to match to the pixel. A change to the layout formula has to be made here too.
    void sizeFollowsTheMeasuredCells()
    {
        AnnounceWindowFixture f;
        // This is the 4 that is added to the tallest line in the row height below.
        f.settings.store().setInteger(4, Keys::AnnounceAddToRowHeight);
        f.store.addBirthdays({birthdayIn("Annabelle Longname", 0), birthdayIn("Bo", 3)});
        AnnounceWindowController& c = f.start();
        AnnounceView* view = c.view();
        const QHeaderView* header = view->horizontalHeader();
        const QSize spacing = view->cellSpacing();
        // Spacing and padding in proportion to the font.
        const double standardLine =
            QFontMetricsF(c.model()->styleFont(RowStyle::Standard)).lineSpacing();
        QCOMPARE(spacing, AnnounceGeometry::proportionsForFont(standardLine).spacing);
        const QSize chrome = static_cast<AnnounceWindow&>(f.window()).chrome();
        int sum = 0;
        // A header section includes one column gap, so the gap is taken off to leave the width of
        // the cell alone.
        for (int col = 0; col < c.model()->columnCount(); ++col)
            sum += header->sectionSize(col) - spacing.width();
        const int n = c.model()->columnCount();
        // Gaps lie between the cells and at both outer sides, which makes one more than there are
        // columns: three columns would have four gaps.
        QCOMPARE(f.window().width(), sum + (n + 1) * spacing.width() + chrome.width());
        const int rowHeight = view->verticalHeader()->defaultSectionSize() - spacing.height();
        // All rows share one height, so the style with the tallest line sets it, even if no row on
        // show uses that style.
        double line = 0;
        for (const RowStyle s :
             {RowStyle::Today, RowStyle::Locked, RowStyle::Missed, RowStyle::Standard})
            line = std::max(line, QFontMetricsF(c.model()->styleFont(s)).lineSpacing());
        // Rounded up, since a fraction cut off could clip the text: a line of 17.2 plus 4 gives
        // 22.
        QCOMPARE(rowHeight, int(std::ceil(line + 4)));
        // Two birthdays make two rows, with a gap above, between and below them, hence three.
        QCOMPARE(f.window().height(), 2 * rowHeight + 3 * spacing.height() + chrome.height());
        // Every row is drawn inside the view: nothing needs scrolling.
        QVERIFY(view->visualRect(c.model()->index(1, 1)).bottom() < view->viewport()->height());
        QVERIFY(view->visualRect(c.model()->index(1, 1)).right() < view->viewport()->width());
        // The close button has a place of its own: right of every cell, inside the window.
        QToolButton* close = static_cast<AnnounceWindow&>(f.window()).closeButton();
        // The button's position is relative to its parent, so it is mapped to the window before it
        // is compared with the window's rectangle.
        const QRect button(close->mapTo(&f.window(), QPoint(0, 0)), close->size());
        const QRect firstRow(view->viewport()->mapTo(&f.window(), QPoint(0, 0)),
                             view->visualRect(c.model()->index(0, n - 1)).bottomRight());
        QVERIFY(f.window().rect().contains(button));
        QVERIFY2(button.left() > firstRow.right(), qPrintable(QStringLiteral("%1 %2").arg(
                                                       button.left()).arg(firstRow.right())));
    }

    void aRefreshThatKeepsTheFrameDoesNotMoveTheWindow()
    {
        AnnounceWindowFixture f;
        f.store.addBirthday(birthdayIn("Ann", 2));
        f.start();
        int moves = 0;
        struct Counter : QObject
        {
            // Points at the test's local count. The counter is declared after the fixture and so
            // is destroyed before it, which keeps events from the window's teardown from reaching
            // the count.
            int* n;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Move || e->type() == QEvent::Resize)
                    ++*n;
                // False lets the event go on to the window; the filter only watches.
                return false;
            }
        } counter;
        counter.n = &moves;
        // Installed after start(), so that the first placing of the window is not counted.
        f.window().installEventFilter(&counter);
        f.controller->updateView();
        // Lets posted events through before the check, or a move still waiting in the queue would
        // go unnoticed.
        QCoreApplication::processEvents();
        QCOMPARE(moves, 0);
        // Nobody calls updateView() here: the change in the store has to bring about the refresh
        // by itself.
        f.store.addBirthday(birthdayIn("A much longer name than before", 3));
        QCoreApplication::processEvents();
        QVERIFY(moves > 0);
        // The longer name makes the window wider, but its right edge stays in the corner, so it
        // grows to the left.
        QCOMPARE(f.window().frameGeometry().right() + 1, 795);
    }

    // A corner chosen while the window is hidden is where it shows next, with no refresh.
    void cornerChangeWhileHiddenTakesEffectAtTheNextShow()
    {
        AnnounceWindowFixture f;
        f.store.addBirthday(birthdayIn("Ann", 2));
        f.start();
        f.window().close();
        f.settings.store().setInteger(0, Keys::AnnounceCorner);
        f.controller->animateWindowToDefaultCorner();
        // While the window is hidden the call leaves the frame where it was; the new corner is
        // taken up by showWindow() below.
        QCOMPARE(f.window().frameGeometry().right() + 1, 795);
        f.controller->showWindow();
        QCOMPARE(f.window().frameGeometry().topLeft(), QPoint(5, 5));
        // Shown, the move is animated and ends in the corner.
        f.settings.store().setInteger(3, Keys::AnnounceCorner);
        f.controller->animateWindowToDefaultCorner();
        // The animation needs the event loop, which has not run since the call, so the window is
        // still in the old corner.
        QCOMPARE(f.window().frameGeometry().topLeft(), QPoint(5, 5));
        // QTRY_COMPARE runs the event loop until the value fits or its time is up, which gives the
        // animation time to finish.
        QTRY_COMPARE(f.window().frameGeometry().right() + 1, 795);
        QTRY_COMPARE(f.window().frameGeometry().bottom() + 1, 595);
    }

    // 80 rows on a 600-pixel screen, in each corner: the window stays inside the usable area,
    // the first rows show, the rest scroll by the wheel and by the keys, and the cue counts
    // what lies below. A shorter list and a larger screen make it whole again.
    void aListTallerThanItsScreenScrolls_data()
    {
        QTest::addColumn<int>("corner");
        QTest::newRow("top left") << 0;
        QTest::newRow("top right") << 1;
        QTest::newRow("bottom left") << 2;
        QTest::newRow("bottom right") << 3;
    }

    void aListTallerThanItsScreenScrolls()
    {
        QFETCH(int, corner);
        AnnounceWindowFixture f;
        f.settings.store().setInteger(corner, Keys::AnnounceCorner);
        QMEventList many;
        for (int i = 0; i < 80; ++i)
            many.append(birthdayIn(QStringLiteral("Person %1").arg(i), i % 9));
        f.store.addBirthdays(many);
        AnnounceWindowController& c = f.start();
        auto& window = static_cast<AnnounceWindow&>(f.window());
        // Positions and visibility inside the view are read next, so the window must really be on
        // the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect screen(0, 0, 800, 600);
        QVERIFY(screen.adjusted(5, 5, -5, -5).contains(window.frameGeometry()));
        // The list needs more than there is, so the window takes all the height between the
        // margins: 600 less 5 at the top and 5 at the bottom.
        QCOMPARE(window.frameGeometry().height(), 590);
        QVERIFY(window.isCut());
        AnnounceView* view = c.view();
        const QModelIndex first = c.model()->index(0, 0);
        const QModelIndex last = c.model()->index(79, 0);
        QVERIFY2(view->viewport()->rect().contains(view->visualRect(first)),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                .arg(view->visualRect(first).x())
                                .arg(view->visualRect(first).y())
                                .arg(view->visualRect(first).width())
                                .arg(view->visualRect(first).height())
                                .arg(view->viewport()->width())
                                .arg(view->viewport()->height())));
        QVERIFY(!view->viewport()->rect().intersects(view->visualRect(last)));
        QLabel* cue = window.moreCue();
        QVERIFY(cue->isVisible());
        // The text has the form "+ N more", so the part at index 1 between the spaces is the
        // number: "+ 60 more" gives 60.
        const int below = cue->text().section(QLatin1Char(' '), 1, 1).toInt();
        // The exact count depends on the font, so only its range is checked: more than half of the
        // rows are below, but not all of them.
        QVERIFY2(below > 40 && below < 80, qPrintable(cue->text()));
        // The close button is on the screen, clear of the rows.
        QToolButton* close = window.closeButton();
        QVERIFY(window.rect().contains(QRect(close->mapTo(&window, QPoint(0, 0)), close->size())));

        // The wheel reaches the last row.
        for (int i = 0; i < 40; ++i) {
            // An angle of -120 is one notch of an ordinary wheel, turned downwards. The event is
            // sent straight to the viewport and handled at once, so the loop needs no event
            // processing.
            QWheelEvent wheel(QPointF(10, 10), view->viewport()->mapToGlobal(QPointF(10, 10)),
                              QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view->viewport(), &wheel);
        }
        QVERIFY(view->viewport()->rect().contains(view->visualRect(last)));
        // At the end the cue counts what went out at the top: as many as were below at first.
        QVERIFY(cue->isVisible());
        // The rows are equally high, so as many fit at the end as at the start, and the number
        // left out is the same with only the side changed.
        QCOMPARE(cue->text(), QStringLiteral("%1 above").arg(below));
        // The keys go back to the first and on to the last.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Home);
        QCOMPARE(view->currentIndex().row(), 0);
        QVERIFY(view->viewport()->rect().contains(view->visualRect(first)));
        QCOMPARE(cue->text(), QStringLiteral("+ %1 more").arg(below));
        QTest::keyClick(view, Qt::Key_PageDown);
        // One page down there are rows out of sight on both sides, so the cue has to name both
        // counts.
        QVERIFY2(cue->text().contains(QStringLiteral(" above · + ")), qPrintable(cue->text()));
        QTest::keyClick(view, Qt::Key_End);
        QCOMPARE(view->currentIndex().row(), 79);
        QVERIFY(view->viewport()->rect().contains(view->visualRect(last)));

        // Shown again, it starts at the first rows.
        window.close();
        // The list was left at its last row by the End key, so the first row can only be in sight
        // if showing the window scrolls back.
        c.showWindow();
        QVERIFY(view->viewport()->rect().contains(view->visualRect(first)));

        // More room: the same rows, now whole.
        f.screens.setScreens({QRect(0, 0, 800, 3000)}, QRect(0, 0, 800, 3000));
        // No events are processed in between: the window has to lay itself out again as soon as
        // the screens change.
        QVERIFY(!window.isCut());
        QVERIFY(view->viewport()->rect().contains(view->visualRect(last)));
        f.screens.setScreens({screen}, screen);
        QVERIFY(window.isCut());
        // Leaves only the first person, so the window must shrink as well as stop scrolling.
        f.store.removeBirthdays(QMEventList(many.begin() + 1, many.end()));
        QCOMPARE(c.model()->rowCount(), 1);
        QVERIFY(!window.isCut());
        QVERIFY(window.frameGeometry().height() < 100);
    }

    void attentionOnANewDay_data()
    {
        QTest::addColumn<QList<int>>("days"); // the birthdays, in days from the first day
        QTest::addColumn<int>("advance");     // days to the next check
        QTest::addColumn<bool>("initialShow");
        QTest::addColumn<bool>("attention");
        QTest::addColumn<bool>("shownAfter");
        // Eleven days off at the start and ten on the next day, which is when it enters the
        // announced range.
        QTest::newRow("new event in range") << QList<int>{11} << 1 << true << true << true;
        // Three days later the birthday of day 1 is two days past, so it counts as missed.
        QTest::newRow("missed event first") << QList<int>{1} << 3 << true << true << true;
        QTest::newRow("today's event first") << QList<int>{1} << 1 << true << true << true;
        // The birthday moves from four days ahead to three: it was announced before and is neither
        // today nor missed, so the closed window stays closed.
        QTest::newRow("same list, three days ahead")
            << QList<int>{4} << 1 << true << false << false;
        QTest::newRow("initial show off: hidden, attention still")
            << QList<int>{1} << 1 << false << true << false;
        // 199 days ahead after the step is still outside the range, so the list stays empty.
        QTest::newRow("nothing to announce") << QList<int>{200} << 1 << true << false << false;
    }

    void attentionOnANewDay()
    {
        QFETCH(QList<int>, days);
        QFETCH(int, advance);
        QFETCH(bool, initialShow);
        QFETCH(bool, attention);
        QFETCH(bool, shownAfter);
        AnnounceWindowFixture f;
        f.settings.store().setBool(initialShow, Keys::AnnounceInitialShow);
        f.settings.store().setBool(true, Keys::AnnouncePlaySound);
        for (const int d : days)
            f.store.addBirthday(birthdayIn(QStringLiteral("In %1").arg(d), d));
        f.start();
        QCOMPARE(f.attention.calls(), QStringList()); // start-up draws none
        // Closed first, so that being visible later can only come from the new day.
        f.window().close();
        f.attention.clear();

        f.advanceDays(advance);
        // The order counts too: the request comes before the notification, and the sound is last.
        const QStringList expected =
            attention ? QStringList{"request", "notify", "sound"} : QStringList();
        QCOMPARE(f.attention.calls(), expected);
        QCOMPARE(f.window().isVisible(), shownAfter);
        // Only the first refresh of the day can draw attention.
        f.attention.clear();
        // Still the same day with the same rows, so this second refresh must stay silent.
        f.controller->updateView();
        QCOMPARE(f.attention.calls(), QStringList());
    }

    void notificationNamesTheRowsAndShowsTheWindow()
    {
        AnnounceWindowFixture f;
        f.store.addBirthdays({birthdayIn("Ann", 1), birthdayIn("Bob", 3)});
        f.start();
        f.window().close();
        f.advanceDays(1);
        QCOMPARE(f.attention.notifications.size(), 1);
        QCOMPARE(f.attention.notifications[0].summary, QStringLiteral("Birthdays"));
        // The clock has moved on a day since the birthdays were added, so 1 has become today and 3
        // has become two days ahead.
        QCOMPARE(f.attention.notifications[0].body, QStringLiteral("Ann – today\nBob – in 2 days"));
        QCOMPARE(f.attention.notifications[0].urgency, Attention::Urgency::Normal);
        // The new day has opened the window, so it is closed again to let the click on the
        // notification show its effect.
        f.window().close();
        f.attention.activateNotification();
        QVERIFY(f.window().isVisible());
    }

    // The rows that matter this day, not every announced one: a locked birthday months away
    // stays in the window but out of the notification, unless it is today; many rows end in
    // a count. Only coming ones make a notification of low urgency.
    void notificationNamesTheDaysPeople_data()
    {
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QList<bool>>("locked");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("urgency");
        // A day later these are 0, 158 and 351 days ahead; the last two are locked and not today,
        // so only P0 is named.
        QTest::newRow("locked far off") << QList<int>{1, 159, 352} << QList<bool>{false, true, true}
                                        << "P0 – today" << int(Attention::Urgency::Normal);
        // The locked P0 is named because its day has come, and P1 because it is within range.
        QTest::newRow("locked today") << QList<int>{1, 5} << QList<bool>{true, false}
                                      << "P0 – today\nP1 – in 4 days"
                                      << int(Attention::Urgency::Normal);
        // Eleven days off at the start, it comes into the ten days announced the next day.
        QTest::newRow("only coming") << QList<int>{11, 200} << QList<bool>{false, true}
                                     << "P0 – in 10 days" << int(Attention::Urgency::Low);
        QList<int> many;
        QStringList lines;
        for (int i = 0; i < 10; ++i) {
            // All ten fall on the day after the start. Eight are named, one to a line, and the
            // last line counts the other two.
            many.append(1);
            if (i < 8)
                lines.append(QStringLiteral("P%1 – today").arg(i));
        }
        lines.append(QStringLiteral("and 2 more"));
        QTest::newRow("many") << many << QList<bool>(10, false) << lines.join(u'\n')
                              << int(Attention::Urgency::Normal);
    }

    void notificationNamesTheDaysPeople()
    {
        QFETCH(QList<int>, days);
        QFETCH(QList<bool>, locked);
        QFETCH(QString, body);
        QFETCH(int, urgency);
        AnnounceWindowFixture f;
        // The names carry the index, so P0 in an expected body is the first entry of the lists.
        for (qsizetype i = 0; i < days.size(); ++i)
            f.store.addBirthday(birthdayIn(QStringLiteral("P%1").arg(i), days[i], locked[i]));
        f.start();
        f.advanceDays(1);
        QCOMPARE(f.attention.notifications.size(), 1);
        QCOMPARE(f.attention.notifications[0].body, body);
        QCOMPARE(int(f.attention.notifications[0].urgency), urgency);
    }

    void bounceAndSoundFollowTheirSettings()
    {
        AnnounceWindowFixture f;
        f.settings.store().setBool(false, Keys::AnnounceBounceDockIcon);
        f.store.addBirthday(birthdayIn("Ann", 1));
        f.start();
        f.advanceDays(1);
        // Ann's birthday is today and would draw attention, but with bouncing off neither the
        // request nor the notification is made.
        QCOMPARE(f.attention.calls(), QStringList()); // sound is off by default
        QVERIFY(f.window().isVisible());
        // Forced, attention is drawn whatever the day brings.
        f.settings.store().setBool(true, Keys::AnnounceBounceDockIcon);
        // The first refresh of this day has already happened, so without forcing nothing more
        // would be drawn.
        f.controller->updateForcingDisplay(true);
        QCOMPARE(f.attention.calls(), (QStringList{"request", "notify"}));
    }

    void closeCancelsAttentionAndQuitsOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("closeQuits");
        QTest::newRow("close only") << false;
        QTest::newRow("close quits") << true;
    }

    void closeCancelsAttentionAndQuitsOnlyWhenAsked()
    {
        QFETCH(bool, closeQuits);
        AnnounceWindowFixture f;
        f.settings.store().setBool(closeQuits, Keys::AnnounceCloseQuits);
        f.start();
        // Quitting is only asked for by this signal, so the test can observe it without ending its
        // own process.
        QSignalSpy quit(f.controller.get(), &AnnounceWindowController::quitRequested);
        QVERIFY(f.window().close());
        QVERIFY(!f.window().isVisible());
        QCOMPARE(f.attention.cancels, 1);
        QCOMPARE(quit.size(), closeQuits ? 1 : 0);
        // With this attribute off, Qt does not count the window when it decides whether the last
        // one has closed, so its own quit on close cannot bypass the setting.
        QVERIFY(!f.window().testAttribute(Qt::WA_QuitOnClose));
    }

    void layering()
    {
        AnnounceWindowFixture f;
        f.start();
        QWidget& w = f.window();
        QVERIFY(!w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        f.controller->applicationStateChanged(Qt::ApplicationInactive);
        QVERIFY(w.isVisible()); // an ordinary window stays

        f.settings.store().setInteger(1, Keys::AnnounceLayering);
        // Writing the setting alone changes nothing on screen; the controller takes it up when
        // this notification arrives.
        testHub().post(Notifications::PrefsChanged, nullptr);
        QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Qt hides a window whose flags are changed, so it has to be shown again afterwards.
        QVERIFY(w.isVisible());

        int hides = 0;
        struct Counter : QObject
        {
            int* n;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Hide)
                    ++*n;
                return false;
            }
        } counter;
        // Counting begins after the first change of layer, so only hides from the next one are
        // seen.
        counter.n = &hides;
        w.installEventFilter(&counter);
        f.settings.store().setInteger(2, Keys::AnnounceLayering);
        testHub().post(Notifications::PrefsChanged, nullptr);
        QVERIFY(hides >= 1); // gone for an instant
        QVERIFY(w.isVisible());
        QVERIFY(!w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        f.controller->applicationStateChanged(Qt::ApplicationInactive);
        // Layer 2 ties the window to the application: it goes when the application becomes
        // inactive and returns when it is active again.
        QVERIFY(!w.isVisible());
        f.controller->applicationStateChanged(Qt::ApplicationActive);
        QVERIFY(w.isVisible());

        f.settings.store().setInteger(7, Keys::AnnounceLayering); // unknown: ordinary
        testHub().post(Notifications::PrefsChanged, nullptr);
        f.controller->applicationStateChanged(Qt::ApplicationInactive);
        QVERIFY(w.isVisible());
        QVERIFY(!w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void backgroundColourIsTheWindowsOpacity()
    {
        AnnounceWindowFixture f;
        f.start();
        // An alpha of 128 is about half opaque and differs from both 0 and 255, so the panel
        // cannot be mistaken for clear or solid.
        Archiving::archiveObject(fromQColor(QColor(10, 20, 30, 128)), Keys::StyleBackgroundColor,
                                 f.settings.store());
        testHub().post(Notifications::WindowAlpha, nullptr);
        QImage image(f.window().size(), QImage::Format_ARGB32_Premultiplied);
        // Starts from fully transparent, so whatever alpha is found later was painted by the
        // window.
        image.fill(Qt::transparent);
        f.window().render(&image);
        // Rounded with a compositor: the very corner is clear, the panel in its colour.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        // Three pixels in from the left at half height lies on the panel, away from the rounded
        // corners. Premultiplied, a red of 10 at alpha 128 is held as about 5 and reads back as
        // 10.
        const QColor inside = image.pixelColor(3, image.height() / 2);
        QCOMPARE(inside.alpha(), 128);
        QCOMPARE(inside.red(), 10);

        // Without one the alpha cannot show: a flat, opaque panel in the colour, corners too.
        f.screens.compositing = false;
        f.window().close();
        // The missing compositor is noticed when the window is shown, hence the close and the new
        // show.
        f.controller->showWindow();
        // Wipes the first picture, or its pixels could remain under the second one.
        image.fill(Qt::transparent);
        f.window().render(&image);
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 3), QColor(10, 20, 30));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 255);
    }
};

// Makes the QApplication that widgets need and runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestAnnounceWindowController)
#include "tst_announcewindowcontroller.moc"
