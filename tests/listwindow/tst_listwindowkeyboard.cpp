// The all-birthdays window without the mouse and through assistive technology: sorting from
// the keyboard, Tab out of the table, focus and selection together, closing keys, what the
// accessibility tree says; and a header click while the edited date cannot be read.

#include "listwindow/allbirthdaysmodel.h"
#include "listwindowfixture.h"
#include "settings/settingskeys.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QTableView>
#include <QTest>

namespace {

QStringList names(const AllBirthdaysController& c)
{
    QStringList result;
    for (const QMEventPtr& e : c.birthdays())
        result.append(e->name());
    return result;
}

// Carla (1980-03-02) and Anna (1995-12-24) from the list file.
QMEventList twoBirthdays()
{
    return {listBirthday(QStringLiteral("Carla"), gmtDate(1980, 3, 2)),
            listBirthday(QStringLiteral("Anna"), gmtDate(1995, 12, 24))};
}

QMEventList onePerson()
{
    return {std::make_shared<FakePersonEvent>(QStringLiteral("Dora"), gmtDate(1970, 1, 5),
                                              BirthdayType)};
}

QLineEdit* editor(AllBirthdaysController& c, int row, int column)
{
    return qobject_cast<QLineEdit*>(c.table()->indexWidget(c.table()->model()->index(row, column)));
}

void clickHeader(AllBirthdaysController& c, int column)
{
    QHeaderView* header = c.table()->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class TestListWindowKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A header click while the edited date cannot be read: the edit stays open with its text,
    // a beep, and the order and the sort settings stay as they were. Dora is an address-book
    // person, whose date is written to the address book.
    void headerClickDuringAnUnreadableDate_data()
    {
        QTest::addColumn<QString>("who");
        QTest::newRow("list file") << QStringLiteral("Anna");
        QTest::newRow("address book") << QStringLiteral("Dora");
    }

    void headerClickDuringAnUnreadableDate()
    {
        QFETCH(QString, who);
        ListWindowWorld world(twoBirthdays(), onePerson());
        AllBirthdaysController& c = world.make();
        c.showWindow();
        QVERIFY(QTest::qWaitForWindowActive(c.window()));
        const QStringList before = names(c);
        const int row = int(before.indexOf(who));
        const QMEventPtr event = c.birthdayAtRow(row);
        const QString date = event->dateComponents()->toString();
        const QModelIndex index = c.table()->model()->index(row, ListColumn::Date);
        c.table()->setCurrentIndex(index);
        c.table()->edit(index);
        QLineEdit* edit = editor(c, row, ListColumn::Date);
        QVERIFY(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("soon"));

        clickHeader(c, ListColumn::Date);
        QTest::qWait(50);
        QVERIFY(world.dialogs.beeps >= 1);
        QVERIFY(c.isEditing());
        QCOMPARE(names(c), before);
        QCOMPARE(world.settings.store().integerForKey(Keys::SortKey), 0);
        QCOMPARE(c.table()->horizontalHeader()->sortIndicatorSection(), int(ListColumn::Name));
        QLineEdit* still = editor(c, row, ListColumn::Date);
        QVERIFY(still);
        QCOMPARE(still->text(), QStringLiteral("soon"));
        QCOMPARE(event->dateComponents()->toString(), date);
    }
};

QTEST_MAIN(TestListWindowKeyboard)
#include "tst_listwindowkeyboard.moc"
