// A card that another program rewrites, seen by the windows over real vCard files. When only
// values changed, the list window updates the person's rows where they are (moved only when
// the order needs it) and everything else, the selection too, stays; when a date came or
// went, the whole list follows. The announcement is told only when it shows the change.

#include "addressbook/vcardaddressbook.h"
#include "announce/announcecontroller.h"
#include "listwindow/allbirthdayscontroller.h"
#include "listwindow/nameranking.h"
#include "listwindow/sortkeys.h"
#include "scripteddialogs.h"
#include "settings/settingskeys.h"
#include "store/addressbookpeoplesource.h"
#include "store/qmevents.h"
#include "testenvironment.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Alice's card holds three dates, a birthday and two labelled ones, so she fills three of the five
// rows, and Bob and Carol fill one each. The tests derive their rewrites from copies of these
// cards, and the UID line stays as it is, so a rewritten card still belongs to the same person.
const QByteArray Alice = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:alice\r\nN:Liddell;Alice;;;\r\n"
                         "BDAY:1852-05-04\r\nitem1.X-ABDATE:1876-11-26\r\n"
                         "item1.X-ABLabel:_$!<Anniversary>!$_\r\nitem2.X-ABDATE:1865-07-04\r\n"
                         "item2.X-ABLabel:Boat trip\r\nEND:VCARD\r\n";
const QByteArray Bob = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:bob\r\nN:Marley;Bob;;;\r\n"
                       "BDAY:1945-06-18\r\nEND:VCARD\r\n";
const QByteArray Carol = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:carol\r\nN:Danvers;Carol;;;\r\n"
                         "BDAY:1968-03-15\r\nEND:VCARD\r\n";

// Gives one name per event in list order, so two lists can be compared by what they show even when
// their event objects differ.
QStringList names(const QMEventList& events)
{
    QStringList n;
    for (const QMEventPtr& e : events)
        n << e->name();
    return n;
}

} // namespace

// Each test builds its own store over the book made in init, puts a controller on top, rewrites
// one file on disk and waits for the book to report it. Nothing in the tests tells the store or
// the controller about the change.
class TestWindowsOutsideRewrite : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScopedSettings> m_settings;
    std::unique_ptr<ScopedClock> m_clock;
    std::unique_ptr<VCardAddressBook> m_book;

    QString path(const QString& name) const { return QDir(m_dir->path()).filePath(name); }
    // QVERIFY returns only from this helper, so after a failed open the calling test is marked as
    // failed but runs on. The bytes are flushed and the file closed when f goes out of scope,
    // before the caller starts waiting.
    static void write(const QString& path, const QByteArray& card)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(card);
    }

private Q_SLOTS:
    // QtTest calls this before every data row, so no row sees a card that an earlier one rewrote.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        write(path(QStringLiteral("alice.vcf")), Alice);
        write(path(QStringLiteral("bob.vcf")), Bob);
        write(path(QStringLiteral("carol.vcf")), Carol);
        m_settings = std::make_unique<ScopedSettings>();
        m_settings->store().setObject(QStringList{m_dir->path()}, Keys::AddressBookLocations);
        // The announcement depends on today's date. With the day held at 15 June 2025, Bob's 18
        // June is three days ahead whenever the test is run.
        m_clock = std::make_unique<ScopedClock>(QDate(2025, 6, 15));
        m_book = std::make_unique<VCardAddressBook>(QStringList{m_dir->path()});
        // The tests give the book five seconds at most to report a rewrite, so it gets no quiet
        // period to sit out first.
        m_book->setQuietPeriod(0);
    }

    // The source looks up m_book at each call instead of keeping a book, so it may be called only
    // between init and cleanup. QtTest does not run this slot as a test, because it returns a
    // value.
    std::shared_ptr<AddressBookEventSource> people()
    {
        return std::make_shared<AddressBookPeopleSource>(
            [this]() -> AddressBook& { return *m_book; });
    }

    // Tears down in the reverse order of init, so the folder outlives the book that reads it. Left
    // to the next init, the assignments would replace the folder first, while the old book still
    // existed.
    void cleanup()
    {
        m_book.reset();
        m_clock.reset();
        m_settings.reset();
        m_dir.reset();
    }

    // The moves column counts rowsMoved signals, one for each row that changes place. It plays no
    // part when inPlace is false, since the test returns before comparing it.
    void theChangedRowsAreUpdatedWhereTheyAre_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<qint64>("order");
        QTest::addColumn<QByteArray>("alice");
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<int>("moves");
        // Ascending is the negative value here, descending the positive one.
        const qint64 up = -1;
        const qint64 down = 1;
        // The copy is needed because replace edits its object in place. Names are compared from
        // the given name on: Zoe Liddell sorts after Carol Danvers, whereas by surname Liddell
        // would stay between Danvers and Marley.
        const QByteArray zoe = QByteArray(Alice).replace("Liddell;Alice", "Liddell;Zoe");
        QTest::newRow("a flag, by name")
            << int(ListColumn::Name) << up
            << QByteArray(Alice).replace("END:VCARD", "X-QUILLMERE-ACTIVE:0\r\nEND:VCARD") << true
            << 0;
        QTest::newRow("a name that keeps its place")
            << int(ListColumn::Name) << up
            << QByteArray(Alice).replace("Liddell;Alice", "Liddell;Alicia") << true << 0;
        // Alice's three rows start above Bob and Carol and end below them, which takes three
        // single moves.
        QTest::newRow("a name that goes last") << int(ListColumn::Name) << up << zoe << true << 3;
        // Descending, the list starts as Carol, Bob and Alice's three rows; the three then climb
        // over the other two.
        QTest::newRow("a name that goes first, descending")
            << int(ListColumn::Name) << down << zoe << true << 3;
        // Dates sort by month and day, not by year: 5 May still lies between Carol's 15 March and
        // Bob's 18 June.
        QTest::newRow("a day that keeps its place")
            << int(ListColumn::Date) << up << QByteArray(Alice).replace("1852-05-04", "1852-05-05")
            << true << 0;
        // 1 January comes before Carol's 15 March, although 1970 is the latest year in the list.
        // Only the birthday row moves; Alice's 4 July and 26 November stay put.
        QTest::newRow("a birthday that goes first")
            << int(ListColumn::Date) << up << QByteArray(Alice).replace("1852-05-04", "1970-01-01")
            << true << 1;
        // Without the Boat trip date Alice has two events left and the list four, so updating rows
        // in place is not enough.
        QTest::newRow("a date less")
            << int(ListColumn::Date) << up
            << QByteArray(Alice).replace("item2.X-ABDATE:1865-07-04\r\n", "") << false << 0;
    }

    void theChangedRowsAreUpdatedWhereTheyAre()
    {
        QFETCH(int, column);
        QFETCH(qint64, order);
        QFETCH(QByteArray, alice);
        QFETCH(bool, inPlace);
        QFETCH(int, moves);
        QMEvents store(true, QMEvents::Parts{m_settings->store(), testHub(), people()});
        ScriptedDialogs dialogs;
        AllBirthdaysController c({store, *m_book, dialogs, {}});
        QVERIFY(c.sortBy(column, order));
        QAbstractItemModel* model = c.table()->model();
        // Checks the model's signals and indexes all through the update and reports a breach as a
        // test failure.
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QMEventList before = c.birthdays();
        QCOMPARE(before.size(), 5);
        const auto bob = std::find_if(before.cbegin(), before.cend(), [](const QMEventPtr& e) {
            return e->name() == QLatin1String("Bob Marley");
        });
        // Relies on the store listing Alice's events first, birthday leading. The pointers are
        // taken before the rewrite, so later comparisons with them show whether the store kept its
        // event objects.
        const QMEventList aliceEvents = store.events().mid(0, 3);
        const QMEventList selected{*bob, aliceEvents.at(0)};
        c.selectBirthdays(selected);

        // The events whose rows were told to show new values, as the rows were then.
        QMEventList told;
        // The event is looked up while the signal is being delivered, because a later move could
        // put another event at the same row number.
        const QMetaObject::Connection telling =
            connect(model, &QAbstractItemModel::dataChanged, this,
                    [&](const QModelIndex& first, const QModelIndex& last) {
                        for (int row = first.row(); row <= last.row(); ++row)
                            told.append(c.birthdayAtRow(row));
                    });
        QSignalSpy moved(model, &QAbstractItemModel::rowsMoved);
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy laidOut(model, &QAbstractItemModel::layoutChanged);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        // The spies have to exist before the file is written, or an early signal would be missed.
        QSignalSpy read(m_book.get(), &AddressBook::changedExternally);
        write(path(QStringLiteral("alice.vcf")), alice);
        // The checks follow directly, so the store and the list must be up to date by the time
        // this wait ends.
        QVERIFY(read.wait(5000));
        disconnect(telling);

        // The order a sort from scratch gives.
        NameRanking ranking;
        const QMEventList sorted = sortedEvents(store.events(), column, order, ranking);
        QCOMPARE(names(c.birthdays()), names(sorted));
        if (!inPlace) {
            QVERIFY(removed.count() + laidOut.count() > 0); // the whole list followed
            // The events were made again; the selection went to the new ones.
            QStringList selectedNames = names(c.selectedBirthdays());
            // The selection's order is not part of the check, so the names are sorted before they
            // are compared.
            selectedNames.sort();
            QCOMPARE(selectedNames, (QStringList{"Alice Liddell", "Bob Marley"}));
            return;
        }
        QCOMPARE(c.birthdays(), sorted); // the same objects
        QCOMPARE(moved.count(), moves);
        QCOMPARE(removed.count() + inserted.count() + laidOut.count() + reset.count(), 0);
        // Alice's rows and only those were told to show their new values.
        for (const QMEventPtr& e : std::as_const(told))
            QVERIFY2(aliceEvents.contains(e), qPrintable(e->name()));
        // An event may be told more than once, so distinct objects are counted. All three of
        // Alice's rows must be told even when only her birthday changed.
        QSet<const QMEvent*> rows;
        for (const QMEventPtr& e : std::as_const(told))
            rows.insert(e.get());
        QCOMPARE(rows.size(), 3);
        // The size check together with the pointer checks below rules out both a lost row and an
        // extra one.
        QCOMPARE(c.selectedBirthdays().size(), 2);
        for (const QMEventPtr& e : selected)
            QVERIFY(c.selectedBirthdays().contains(e));
    }
    // 15 June: Bob's birthday (18 June) is announced, nobody else's within the ten days.
    void theAnnouncementIsToldOnlyWhenItShowsTheChange_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<bool>("told");
        QTest::addColumn<QStringList>("announced");
        // 16 March is as far outside the ten days as 15 March was, so the announcement shows
        // nothing new.
        QTest::newRow("someone not announced")
            << "carol.vcf" << QByteArray(Carol).replace("1968-03-15", "1968-03-16") << false
            << QStringList{"Bob Marley"};
        // 20 June is five days ahead, so Carol joins, listed after Bob's 18 June.
        QTest::newRow("someone coming into it")
            << "carol.vcf" << QByteArray(Carol).replace("1968-03-15", "1968-06-20") << true
            << QStringList{"Bob Marley", "Carol Danvers"};
        // The date is the same, but the shown name changes, and that is enough to be told.
        QTest::newRow("someone announced, renamed")
            << "bob.vcf" << QByteArray(Bob).replace("Marley;Bob", "Marley;Robert") << true
            << QStringList{"Robert Marley"};
        QTest::newRow("someone leaving it")
            << "bob.vcf" << QByteArray(Bob).replace("1945-06-18", "1945-02-06") << true
            << QStringList{};
    }

    // No case adds or removes a date, so the store reports one in-place change each time, even
    // when the announcer stays silent. That shows the announcer does the filtering, not the store.
    void theAnnouncementIsToldOnlyWhenItShowsTheChange()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, card);
        QFETCH(bool, told);
        QFETCH(QStringList, announced);
        QMEvents store(true, QMEvents::Parts{m_settings->store(), testHub(), people()});
        AnnounceController announcer(store);
        QCOMPARE(names(announcer.birthdaysToAnnounce()), QStringList{"Bob Marley"});
        QSignalSpy updated(&announcer, &AnnounceController::updated);
        QSignalSpy inPlace(&store, &QMEvents::addressBookEventsChanged);
        QSignalSpy read(m_book.get(), &AddressBook::changedExternally);
        write(path(file), card);
        QVERIFY(read.wait(5000));
        QCOMPARE(inPlace.count(), 1);
        QCOMPARE(updated.count(), told ? 1 : 0);
        QCOMPARE(names(announcer.birthdaysToAnnounce()), announced);
    }
};

// The list window's table is a widget and needs a QApplication, which this macro creates when the
// Widgets module is linked.
QTEST_MAIN(TestWindowsOutsideRewrite)
#include "tst_windowsoutsiderewrite.moc"
