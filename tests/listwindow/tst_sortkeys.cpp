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
    for (const char* locale : {"en_US", "de_DE", "sv_SE"}) {
        const QLocale previous;
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        const QMEventList events = variedEvents();
        QMEventList expected = events;
        const auto comparator = ListColumn::columns[size_t(column)].comparator;
        std::stable_sort(expected.begin(), expected.end(),
                         [comparator](const QMEventPtr& a, const QMEventPtr& b) {
                             return ((*a).*comparator)(*b) < 0;
                         });
        if (order == 1)
            std::reverse(expected.begin(), expected.end());
        // Twice: the second sort by name reuses the keys of the first.
        const QMEventList first = sortedEvents(events, column, order);
        const QMEventList second = sortedEvents(events, column, order);
        QLocale::setDefault(previous);
        QVERIFY2(first == expected, locale);
        QVERIFY2(second == expected, locale);
    }
}

QTEST_GUILESS_MAIN(TestSortKeys)
#include "tst_sortkeys.moc"
