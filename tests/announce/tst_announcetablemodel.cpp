/*
 * Checks what the announcement's table shows: texts, styles, colours, fonts and picture columns,
 * and the placeholder row when nothing is pending. A change in the store or the preferences is
 * posted to testHub(), the controller refreshes and the model follows it, so the tests build
 * store, controller and model in that order. What a controller or model should see from the start
 * is set before it is built.
 */
#include "announce/announcecontroller.h"
#include "announce/announcetablemodel.h"
#include "model/birthday.h"
#include "platform/localization.h"
#include "platform/notificationcenter.h"
#include "settings/settingskeys.h"
#include "store/qmevents.h"
#include "testenvironment.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QGuiApplication>
#include <QTest>

namespace {

const QDate Today(2024, 3, 14);

std::shared_ptr<Birthday> at(const QString& name, qint64 year, int month, int day, bool locked = false)
{
    return Birthday::birthdayWithName(name, DateComponents(year, month, day), true, locked);
}

QStringList rowTexts(const AnnounceTableModel& model, int row)
{
    QStringList cells;
    for (int c = 0; c < model.columnCount(); ++c)
        cells << model.index(row, c).data().toString();
    return cells;
}

QString styleOf(const AnnounceTableModel& model, int row)
{
    return model.index(row, 0).data(AnnounceTableModel::StyleNameRole).toString();
}

// Member order matters: the store is built on the settings, and members are destroyed in reverse,
// so the settings outlive it. The clock is frozen before the store exists.
struct Fixture
{
    ScopedSettings settings;
    ScopedClock clock{Today};
    QMEvents store{false, QMEvents::Parts{settings.store(), testHub()}};
};

} // namespace

class TestAnnounceTableModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests; texts such as "tomorrow" are compared in English.
    void initTestCase() { Localization::install(QLocale(QStringLiteral("en_US"))); }

    void missedAndComingWithDefaultColumns()
    {
        Fixture f;
        // The last check on 11 March makes Bob's 12 March a missed day, 2 days ago; it must be
        // stored before the controller reads it.
        f.settings.store().setDate(QDateTime(Today.addDays(-3), QTime(8, 0), QTimeZone::utc()), Keys::LastLaunch);
        f.store.addBirthdays({at("Ann", 1990, 3, 15), at("Bob", 1970, 3, 12)});
        AnnounceController controller(f.store);
        AnnounceTableModel model(controller);
        // Watches the model's signals and indexes throughout the test and reports a broken model
        // rule as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(rowTexts(model, 0), (QStringList{"Bob", "2 days ago"}));
        QCOMPARE(styleOf(model, 0), QStringLiteral("missed"));
        QCOMPARE(model.index(0, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
        QCOMPARE(rowTexts(model, 1), (QStringList{"Ann", "tomorrow"}));
        QCOMPARE(styleOf(model, 1), QStringLiteral("standard"));
        QCOMPARE(model.index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
        QCOMPARE(model.index(1, 0).data(AnnounceTableModel::EventRole).value<QMEventPtr>()->name(),
                 QStringLiteral("Ann"));
        // Fonts follow the style; the today font is the bold one.
        QCOMPARE(model.index(0, 0).data(Qt::FontRole).value<QFont>().weight(), QFont::Normal);
    }

    // Far is 171 days ahead, so nothing is selected. The placeholder takes one column whatever the
    // settings say: four are configured here, one a picture, and column 0 is still text.
    void emptySelectionShowsThePlaceholderRow()
    {
        Fixture f;
        f.settings.store().setObject(QStringList{"%n", "%N", "%Y", "<QMSpecialColumn:AddressBookImage>"},
                                     Keys::AnnounceColumns);
        f.store.addBirthdays({at("Far", 1990, 9, 1)});
        AnnounceController controller(f.store);
        AnnounceTableModel model(controller);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.columnCount(), 1);
        QCOMPARE(rowTexts(model, 0), QStringList{"no birthdays pending"});
        QCOMPARE(styleOf(model, 0), QStringLiteral("none")); // drawn as today, but no birthday
        QCOMPARE(model.index(0, 0).data(Qt::FontRole).value<QFont>().weight(), QFont::Bold);
        QVERIFY(!model.index(0, 0).data(AnnounceTableModel::EventRole).isValid());
        QVERIFY(!model.isImageColumn(0));
    }

    void emptyTextIsOneBlankAndPicturesAreAColumnOfTheirOwn()
    {
        Fixture f;
        // Three settings give three columns. The second mixes %n with the picture mark and counts
        // as a picture column alone, so its text is dropped; the first has no year to show and
        // becomes one blank.
        f.settings.store().setObject(QStringList{"%y", "%n <QMSpecialColumn:AddressBookImage>", "%n"},
                                     Keys::AnnounceColumns);
        f.store.addBirthdays({at("NoYear", DateComponents::Undefined, 3, 16)});
        AnnounceController controller(f.store);
        AnnounceTableModel model(controller);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral(" "));
        QCOMPARE(styleOf(model, 0), QStringLiteral("standard"));
        QVERIFY(!model.isImageColumn(0));
        QVERIFY(model.isImageColumn(1));
        // A list-file birthday has no picture: the cell stays empty.
        QVERIFY(!model.index(0, 1).data(Qt::DecorationRole).isValid());
        QVERIFY(!model.index(0, 1).data(Qt::DisplayRole).isValid());
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("NoYear"));
    }

    // Today wins over locked: LockedToday gets the today style, and LockedLater, 109 days ahead,
    // is drawn as locked in blue.
    void lockedRowsTodayAndAnotherDay()
    {
        Fixture f;
        f.store.addBirthdays({at("LockedToday", 1990, 3, 14, true), at("LockedLater", 1990, 7, 1, true)});
        AnnounceController controller(f.store);
        AnnounceTableModel model(controller);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(styleOf(model, 0), QStringLiteral("today"));
        QCOMPARE(styleOf(model, 1), QStringLiteral("locked"));
        QCOMPARE(model.index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
    }

    void followsTheAnnouncersRefreshes()
    {
        Fixture f;
        AnnounceController controller(f.store);
        AnnounceTableModel model(controller);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // This one row is the placeholder. With the birthday added there is again one row, so the
        // texts are what tell the two apart.
        QCOMPARE(model.rowCount(), 1);
        f.store.addBirthday(at("New", 1990, 3, 14)); // posts the change notification
        QCOMPARE(rowTexts(model, 0), (QStringList{"New", "today"}));
        f.settings.store().setObject(QStringList{"%n – %N", "%Y"}, Keys::AnnounceColumns);
        // The post makes the model take up the new columns; %N is the "when" text and %Y the year
        // of birth.
        testHub().post(Notifications::PrefsChanged, nullptr);
        QCOMPARE(rowTexts(model, 0), (QStringList{"New – today", "1990"}));
    }
};

// Fonts need a GUI application, so this is QTEST_MAIN and not the guiless form.
QTEST_MAIN(TestAnnounceTableModel)
#include "tst_announcetablemodel.moc"
