// The preferences window and a shown announcement together, wired as the application wires
// them: each change in the window shows in the announcement at once.

#include "announce/announcecontroller.h"
#include "announce/announcetablemodel.h"
#include "announcewindow/announcewindowcontroller.h"
#include "desktop/desktoplauncher.h"
#include "desktopdoubles.h"
#include "model/birthday.h"
#include "platform/localization.h"
#include "preferences/columneditor.h"
#include "preferences/qmcolorwell.h"
#include "preferencestestsupport.h"
#include "settings/settingskeys.h"
#include "store/qmevents.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

namespace {

// A Thursday. The expected texts and row counts below follow from this date, since ScopedClock
// holds the clock at it.
const QDate Today(2024, 3, 14);

// Takes only the month and day from the target date and fixes the birth year at 1990: two days
// after Today gives 16 March 1990, so that person turns 34 on the day.
std::shared_ptr<Birthday> birthdayIn(const QString& name, int days)
{
    const QDate d = Today.addDays(days);
    return Birthday::birthdayWithName(name, DateComponents(1990, d.month(), d.day()), true, false);
}

QStringList rowTexts(const AnnounceTableModel& model, int row)
{
    QStringList cells;
    for (int c = 0; c < model.columnCount(); ++c)
        cells << model.index(row, c).data().toString();
    return cells;
}

// The settings and the clock are declared first because later members and the constructor's body
// rely on them. Members are destroyed in reverse order, so the settings store outlives the objects
// holding on to it.
struct Both
{
    ScopedSettings settings;
    ScopedClock clock{Today};
    ScriptedDialogs dialogs;
    QTemporaryDir autostartDir;
    MemoryAddressBook book;
    QMEvents store{false, QMEvents::Parts{settings.store(), testHub()}};
    // The window keeps 5 pixels from the screen's edges, which is where the tests get 5, 795 (800
    // - 5) and 595 (600 - 5).
    FakeScreenInfo screens{QRect(0, 0, 800, 600)};
    RecordingAttention attention;
    FakeTray tray;
    NoDesktopLauncher launcher;
    std::unique_ptr<AnnounceController> announcer;
    std::unique_ptr<AnnounceWindowController> announcement;
    Updater updater{settings.store()};
    std::unique_ptr<PreferencesController> preferences;

    Both()
    {
        settings.store().setDate(QDateTime(Today.addDays(-1), QTime(8, 0), QTimeZone::utc()),
                                 Keys::LastLaunch);
        // Both lie within the default span of 10 days, so the announcement starts with two rows.
        store.addBirthdays({birthdayIn("Ann", 2), birthdayIn("Bob", 6)});
        announcer = std::make_unique<AnnounceController>(store);
        announcement = std::make_unique<AnnounceWindowController>(AnnounceWindowController::Parts{
            *announcer, screens, attention, tray, launcher, {}});
        preferences = std::make_unique<PreferencesController>(
            PreferencesParts{updater, book, settings.store(), testHub(), dialogs});
        preferences->setAutostart(
            std::make_unique<Autostart>(autostartDir.path(), QStringLiteral("quillmere")));
        // As the application connects them.
        QObject::connect(preferences.get(), &PreferencesController::cornerChanged,
                         announcement.get(),
                         &AnnounceWindowController::animateWindowToDefaultCorner);
        QObject::connect(preferences.get(), &PreferencesController::dockShowTodaysChanged,
                         announcement.get(), &AnnounceWindowController::dockBlink);
        preferences->showWindow();
    }
    ~Both()
    {
        // The announcement was given the announcer by reference, so it has to be gone before the
        // announcer is.
        preferences.reset();
        announcement.reset();
        announcer.reset();
    }
    QWidget& window() { return *announcement->window(); }
    const PreferencesUi& ui() { return preferences->ui(); }
};

} // namespace

class TestPreferencesAnnouncement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Localization::install(QLocale(QStringLiteral("en_US"))); }

    void theCornerMovesTheShownWindow()
    {
        Both b;
        QVERIFY(b.window().isVisible());
        // QRect::right() is left + width - 1, so the added 1 gives the real edge.
        QCOMPARE(b.window().frameGeometry().right() + 1, 795);
        b.ui().corner->button(0)->click();
        // The corner change starts an animation, so the position is polled until the window has
        // arrived.
        QTRY_COMPARE(b.window().frameGeometry().topLeft(), QPoint(5, 5));
        b.ui().corner->button(2)->click();
        QTRY_COMPARE(b.window().frameGeometry().bottom() + 1, 595);
        QCOMPARE(b.window().frameGeometry().left(), 5);
    }

    void theDaysChangeTheRowsAtOnce()
    {
        Both b;
        const AnnounceTableModel& model = *b.announcement->model();
        QCOMPARE(model.rowCount(), 2);
        // Ann at 2 days stays within 3, Bob at 6 drops out. There is no waiting: the model must
        // have changed by the time setValue() returns.
        b.ui().announceDays->setValue(3);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(rowTexts(model, 0).first(), QStringLiteral("Ann"));
        b.ui().announceDays->setValue(0);
        // With nobody left the model still has one row, made of a single cell with the notice.
        QCOMPARE(rowTexts(model, 0), QStringList{QStringLiteral("no birthdays pending")});
    }

    void aColumnChangesTheRowsAtOnce()
    {
        Both b;
        const AnnounceTableModel& model = *b.announcement->model();
        ColumnEditor& editor = *b.ui().columns;
        QCOMPARE(rowTexts(model, 0), (QStringList{"Ann", "in 2 days"}));
        const int widthBefore = b.window().width();

        editor.addButton()->click();
        QLineEdit* cell = editor.activeEditor();
        QVERIFY(cell);
        // The parts in angle brackets are placeholders and the rest is literal text. <Tuesday>
        // stands for whichever weekday the birthday falls on: Ann's is 16 March 2024, a Saturday,
        // and 2024 - 1990 gives 34.
        cell->setText(QStringLiteral("turns <Age on birthday> on <Tuesday>"));
        QTest::keyClick(cell, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(rowTexts(model, 0), (QStringList{"Ann", "in 2 days", "turns 34 on Saturday"}));
        QVERIFY(b.window().width() > widthBefore);

        // Moves the third column to the front in the header's visual order only; the
        // announcement's columns must follow that order.
        editor.table()->horizontalHeader()->moveSection(2, 0);
        QTRY_COMPARE(rowTexts(model, 0), (QStringList{"turns 34 on Saturday", "Ann", "in 2 days"}));

        editor.addImageButton()->click();
        QCOMPARE(model.columnCount(), 4);
        QVERIFY(model.isImageColumn(3));
    }

    void theStylesAndTheTrayFollow()
    {
        Both b;
        b.ui().styleBackgroundColor->click();
        b.ui().colorPanel->dialog()->setCurrentColor(QColor(10, 20, 30, 128));
        // The image starts fully transparent, so the panel's alpha of 128 is not mixed with
        // anything behind it. Premultiplied storage keeps red 10 as 5, which pixelColor() turns
        // back into 10.
        QImage image(b.window().size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        b.window().render(&image);
        // Inside the panel's edge (its corners are rounded off).
        const QColor corner = image.pixelColor(3, image.height() / 2);
        QCOMPARE(corner.alpha(), 128);
        QCOMPARE(corner.red(), 10);

        QVERIFY(!b.announcement->isBlinking());
        b.ui().dockShowTodays->click();
        QVERIFY(b.announcement->isBlinking());
    }
};

QTEST_MAIN(TestPreferencesAnnouncement)
#include "tst_preferencesannouncement.moc"
