// The list's rows change in place: a new object for a person's date keeps its row, new events
// come in one insert per run at their places, and only a new order moves rows. The views (and a
// screen reader's cache of them) hear of each run once.

#include "listwindow/allbirthdaysmodel.h"
#include "listwindowfixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using Runs = QList<QPair<int, int>>;

namespace {

// A person's birthday as the address book gives it: read again, it is another object that
// stands for the same event.
class PersonBirthday final : public QMEvent
{
public:
    PersonBirthday(QString uid, QString name) : m_uid(std::move(uid)), m_name(std::move(name)) {}
    QString name() const override { return m_name; }
    std::optional<DateComponents> dateComponents() const override { return gmtDate(1970, 1, 5); }
    quint32 storeLocation() const override { return AddressBookLocation; }
    bool isEqual(const QMEvent& other) const override
    {
        const auto* p = dynamic_cast<const PersonBirthday*>(&other);
        return p && p->m_uid == m_uid;
    }
    size_t hash() const override { return qHash(m_uid); }

private:
    QString m_uid;
    QString m_name;
};

QMEventList birthdays(const QStringList& names)
{
    QMEventList list;
    for (const QString& name : names)
        list.append(listBirthday(name, gmtDate(1980, 3, 2)));
    return list;
}

QStringList names(const AllBirthdaysModel& model)
{
    QStringList result;
    for (const QMEventPtr& e : model.birthdays())
        result.append(e->name());
    return result;
}

QMEventList pick(const QMEventList& from, const QList<int>& at)
{
    QMEventList list;
    for (const int i : at)
        list.append(from.at(i));
    return list;
}

struct Watched
{
    explicit Watched(AllBirthdaysModel& model)
        : tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest),
          inserted(&model, &QAbstractItemModel::rowsInserted),
          removed(&model, &QAbstractItemModel::rowsRemoved),
          layouts(&model, &QAbstractItemModel::layoutChanged),
          resets(&model, &QAbstractItemModel::modelReset),
          changed(&model, &QAbstractItemModel::dataChanged)
    {
    }
    static Runs runs(const QSignalSpy& spy)
    {
        Runs list;
        for (const QList<QVariant>& s : spy)
            list.append({s.at(1).toInt(), s.at(2).toInt()});
        return list;
    }
    QAbstractItemModelTester tester;
    QSignalSpy inserted, removed, layouts, resets, changed;
};

} // namespace

class TestAllBirthdaysModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPersonReadAgainKeepsItsRow()
    {
        ListWindowWorld world;
        AllBirthdaysModel model;
        const QMEventList before{listBirthday(QStringLiteral("Anna"), gmtDate(1980, 3, 2)),
                                 std::make_shared<PersonBirthday>("p1", QStringLiteral("Bert")),
                                 listBirthday(QStringLiteral("Carl"), gmtDate(1980, 3, 2))};
        model.setBirthdays(before);
        const QPersistentModelIndex bert = model.index(1, ListColumn::Name);
        Watched w(model);
        const QMEventList after{before[0],
                                std::make_shared<PersonBirthday>("p1", QStringLiteral("Berta")),
                                before[2]};
        model.setBirthdays(after);
        QCOMPARE(names(model), (QStringList{"Anna", "Berta", "Carl"}));
        QCOMPARE(model.birthdayAtRow(1), after[1]);
        QCOMPARE(w.inserted.count() + w.removed.count() + w.layouts.count() + w.resets.count(), 0);
        QCOMPARE(bert.row(), 1);
        QVERIFY(w.changed.count() >= 1);
        QCOMPARE(model.rowOfBirthday(after[1]), 1);
    }

    // Which runs the views hear of: one insert or remove per contiguous run of rows, a single
    // move of all rows only for a new order or for more runs than the views take one by one.
    void rowsComeAndGoInRuns_data()
    {
        QTest::addColumn<QList<int>>("before"); // indexes into the events 0..n-1
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<Runs>("inserted");
        QTest::addColumn<Runs>("removed");
        QTest::addColumn<int>("layouts");
        QTest::newRow("two runs in place")
            << QList<int>{0, 2, 4} << QList<int>{0, 1, 2, 3, 4}
            << Runs{{1, 1}, {3, 3}} << Runs{} << 0;
        QTest::newRow("a run at the top and one at the end")
            << QList<int>{2, 3} << QList<int>{0, 1, 2, 3, 4}
            << Runs{{0, 1}, {4, 4}} << Runs{} << 0;
        QTest::newRow("removed runs, from the bottom")
            << QList<int>{0, 1, 2, 3, 4} << QList<int>{0, 2}
            << Runs{} << Runs{{3, 4}, {1, 1}} << 0;
        QTest::newRow("removed and added")
            << QList<int>{0, 1, 3} << QList<int>{0, 2, 3, 4}
            << Runs{{1, 1}, {3, 3}} << Runs{{1, 1}} << 0;
        QTest::newRow("a new order with an addition")
            << QList<int>{0, 1, 2} << QList<int>{2, 3, 1, 0}
            << Runs{{3, 3}} << Runs{} << 1;
        QList<int> even, all;
        for (int i = 0; i < 200; ++i) {
            all.append(i);
            if (i % 2 == 0)
                even.append(i);
        }
        QTest::newRow("a hundred runs: one insert and one move")
            << even << all << Runs{{100, 199}} << Runs{} << 1;
    }

    void rowsComeAndGoInRuns()
    {
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        QFETCH(Runs, inserted);
        QFETCH(Runs, removed);
        QFETCH(int, layouts);
        ListWindowWorld world;
        QStringList all;
        for (int i = 0; i < 200; ++i)
            all.append(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')));
        const QMEventList events = birthdays(all);
        AllBirthdaysModel model;
        model.setBirthdays(pick(events, before));
        Watched w(model);
        model.setBirthdays(pick(events, after));
        QCOMPARE(model.birthdays(), pick(events, after));
        QCOMPARE(Watched::runs(w.inserted), inserted);
        QCOMPARE(Watched::runs(w.removed), removed);
        QCOMPARE(w.layouts.count(), layouts);
        QCOMPARE(w.resets.count(), 0);
    }
};

QTEST_MAIN(TestAllBirthdaysModel)
#include "tst_allbirthdaysmodel.moc"
