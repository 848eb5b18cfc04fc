#include "addressbook/abvalues.h"

#include <QTest>
#include <thread>
#include <vector>

class TstABValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Names are looked up by their text: one built at run time (and gone afterwards) finds
    // the value stored under an equal literal, and the other way round.
    void namesMatchByText()
    {
        ABValues v;
        {
            const QString made = QStringLiteral("Fir") + QStringLiteral("st");
            v.insert(made, QStringLiteral("Ada"));
        }
        v.insert(QStringLiteral("Last"), QStringLiteral("Lovelace"));
        QCOMPARE(v.value(QStringLiteral("First")).toString(), QStringLiteral("Ada"));
        v.insert(QStringLiteral("First"), QStringLiteral("Augusta"));
        QCOMPARE(v.size(), 2);
        QCOMPARE(v.value(QString::fromLatin1("First")).toString(), QStringLiteral("Augusta"));
        QCOMPARE(v.properties(), (QStringList{QStringLiteral("First"), QStringLiteral("Last")}));
        v.remove(QStringLiteral("First"));
        QVERIFY(!v.contains(QStringLiteral("First")));
        QVERIFY(!v.value(QStringLiteral("First")).isValid());
        QCOMPARE(v, (ABValues{{QStringLiteral("Last"), QStringLiteral("Lovelace")}}));
        QVERIFY(!(v == ABValues{{QStringLiteral("Last"), QStringLiteral("Byron")}}));
    }

    // Readers fill maps on several threads at once, with names new to the program among them.
    void fillsOnManyThreads()
    {
        std::vector<ABValues> maps(8);
        std::vector<std::thread> threads;
        for (size_t t = 0; t < maps.size(); ++t)
            threads.emplace_back([&maps, t] {
                for (int i = 0; i < 200; ++i)
                    maps[t].insert(QStringLiteral("p%1").arg(i % 50), int(t) * 1000 + i);
            });
        for (std::thread& t : threads)
            t.join();
        for (size_t t = 0; t < maps.size(); ++t) {
            QCOMPARE(maps[t].size(), 50);
            QCOMPARE(maps[t].value(QStringLiteral("p7")).toInt(), int(t) * 1000 + 157);
        }
    }
};

QTEST_GUILESS_MAIN(TstABValues)
#include "tst_abvalues.moc"
