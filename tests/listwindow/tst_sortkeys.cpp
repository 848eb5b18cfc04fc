// The list's sort follows the event comparators: each column's precomputed key gives the
// comparator's answer for every pair of a varied set of events, and the sorted list is the one a
// stable sort by the comparator itself gives, in both directions.

#include "listwindow/sortkeys.h"
#include "listwindowfixture.h"
#include "model/referenceday.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>

namespace {

// Names that collate differently from their code points, dates with and without a year,
// 29 February, events without a date, both kinds and both flags.
QMEventList variedEvents()
{
    const QStringList names{"anna",  "Anna", "Ängelholm", "Zoë",      "zoe",     "Øystein", "émile",
                            "Emile", "bert", "Bert",      "10 Leute", "2 Leute", ""};
    QRandomGenerator random(17);
    QMEventList events;
    for (int i = 0; i < 120; ++i) {
        const QString name = names[i % names.size()];
        const qint64 year = i % 5 == 0 ? DateComponents::Undefined : 1940 + random.bounded(80);
        const qint64 month = i % 23 == 0 ? 2 : 1 + random.bounded(12);
        const qint64 day = i % 23 == 0 ? 29 : 1 + random.bounded(28);
        if (i % 3 == 0) {
            auto person = std::make_shared<FakePersonEvent>(
                name, gmtDate(year, month, day), i % 6 == 0 ? AnniversaryType : BirthdayType);
            person->setActive(i % 4 != 0);
            person->setLocked(i % 7 == 0);
            events.append(person);
        } else {
            auto birthday = listBirthday(name, gmtDate(year, month, day), i % 4 != 0);
            birthday->setLocked(i % 7 == 0);
            if (i % 11 == 0)
                birthday->setPhoneticName(QStringLiteral("Aaa"));
            events.append(birthday);
        }
    }
    return events;
}

int sign(qint64 v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

class TestSortKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keysAnswerAsTheComparators_data();
    void keysAnswerAsTheComparators();
    void sortedAsByTheComparator_data();
    void sortedAsByTheComparator();
};

void TestSortKeys::keysAnswerAsTheComparators_data()
{
    QTest::addColumn<int>("column");
    for (int column = ListColumn::Date; column < ListColumn::Count; ++column)
        QTest::addRow("%s", ListColumn::columns[size_t(column)].identifier) << column;
}

void TestSortKeys::keysAnswerAsTheComparators()
{
    QFETCH(int, column);
    ScopedSettings settings;
    ScopedClock clock(QDate(2024, 2, 29));
    const QMEventList events = variedEvents();
    const ReferenceDay today(QMEvent::currentDateComponents());
    const auto comparator = ListColumn::columns[size_t(column)].comparator;
    for (const QMEventPtr& a : events) {
        for (const QMEventPtr& b : events) {
            const auto ka = *numberSortKey(*a, column, today);
            const auto kb = *numberSortKey(*b, column, today);
            const int byKeys = ka < kb ? -1 : (kb < ka ? 1 : 0);
            QCOMPARE(byKeys, sign(((*a).*comparator)(*b)));
        }
    }
}

void TestSortKeys::sortedAsByTheComparator_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    for (int column = 0; column < ListColumn::Count; ++column) {
        for (const int order : {-1, 1})
            QTest::addRow("%s %d", ListColumn::columns[size_t(column)].identifier, order)
                << column << order;
    }
}

void TestSortKeys::sortedAsByTheComparator()
{
    QFETCH(int, column);
    QFETCH(int, order);
    ScopedSettings settings;
    ScopedClock clock(QDate(2025, 12, 31));
    // C: the collation ignores case there too, while its sort keys are the bytes of the text.
    for (const char* locale : {"en_US", "de_DE", "sv_SE", "C"}) {
        struct DefaultLocale
        {
            const QLocale previous;
            ~DefaultLocale() { QLocale::setDefault(previous); }
        } restore;
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        QMEventList events = variedEvents();
        const auto comparator = ListColumn::columns[size_t(column)].comparator;
        auto expected = [&] {
            QMEventList list = events;
            std::stable_sort(list.begin(), list.end(),
                             [comparator](const QMEventPtr& a, const QMEventPtr& b) {
                                 return ((*a).*comparator)(*b) < 0;
                             });
            if (order == 1)
                std::reverse(list.begin(), list.end());
            return list;
        };
        QVERIFY2(sortedEvents(events, column, order) == expected(), locale);
        // Again: a sort by name reuses the places of the one before.
        QVERIFY2(sortedEvents(events, column, order) == expected(), locale);
        // A name that was not there, then fewer events in another order.
        std::static_pointer_cast<Birthday>(events[1])->setName(QStringLiteral("Bertram"));
        QVERIFY2(sortedEvents(events, column, order) == expected(), locale);
        events.removeAt(4);
        std::reverse(events.begin(), events.end());
        QVERIFY2(sortedEvents(events, column, order) == expected(), locale);
    }
}

QTEST_GUILESS_MAIN(TestSortKeys)
#include "tst_sortkeys.moc"
