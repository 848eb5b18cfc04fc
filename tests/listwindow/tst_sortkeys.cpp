// The list's sort follows the event comparators: each column's precomputed key gives the
// comparator's answer for every pair of a varied set of events, and the sorted list is the one a
// stable sort by the comparator itself gives, in both directions.

#include "listwindow/nameranking.h"
#include "listwindow/sortkeys.h"
#include "listwindowfixture.h"
#include "model/qmanniversary.h"
#include "model/qmbirthday.h"
#include "model/referenceday.h"
#include "platform/localization.h"
#include "settings/settingskeys.h"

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

// Names whose case folding is not one letter to one: sharp s, dotted and dotless i, final
// sigma, title-case digraphs, letters beyond the first plane, a lone surrogate.
QMEventList foldingEvents()
{
    // Names equal but for case come in the reverse of their code points' order.
    const QStringList names{
        QStringLiteral("Straße"),      QStringLiteral("STRASSE"),    QStringLiteral("ılkay"),
        QStringLiteral("İlkay"),       QStringLiteral("ilkay"),      QStringLiteral("Ilkay"),
        QStringLiteral("σοφίας"),      QStringLiteral("ΣΟΦΊΑΣ"),     QStringLiteral("ǆemal"),
        QStringLiteral("ǅemal"),       QStringLiteral("Ǆemal"),      QStringLiteral("\U00010428x"),
        QStringLiteral("\U00010400X"), QStringLiteral("\U0001F600"), QString(QChar(0xD801)) + "a",
        QStringLiteral("ﬀ"),           QStringLiteral("ff")};
    QMEventList events;
    for (const QString& name : names)
        events.append(listBirthday(name, gmtDate(1980, 3, 4), true));
    return events;
}

// People of an address book, each with a birthday and two other dates (a standard label, a
// free one or an older program's, each translated or shown as it is), and list birthdays
// among them: names in several scripts, parts left out, nicknames, phonetic names, many
// names the same. More than a first ranking reads on one thread.
QMEventList manyPeople(MemoryAddressBook& book)
{
    const QStringList first{"Jürgen", "jurgen", "Ängla", "Zoë", "Øystein", "Émile",
                            "Иван",   "김",     "",      "Ann", "ANN",     "Straße"};
    const QStringList last{"Lé", "Lee", "Åberg", "Özdemir", "", "van Dijk", "Σοφία", "佐藤"};
    const QStringList labels{kABAnniversaryLabel, kABOtherLabel, QStringLiteral("First met"),
                             QStringLiteral("_$!<Spouse>!$_")};
    QRandomGenerator random(23);
    QMEventList events;
    for (int i = 0; i < 7000; ++i) {
        ABValues values;
        values.insert(kABFirstNameProperty, first[random.bounded(first.size())]);
        values.insert(kABLastNameProperty, QString(last[random.bounded(last.size())] +
                                                   QString::number(random.bounded(400))));
        if (i % 9 == 0)
            values.insert(kABNicknameProperty, QStringLiteral("Nick %1").arg(i % 50));
        if (i % 13 == 0)
            values.insert(kABLastNamePhoneticProperty, QStringLiteral("Aaa"));
        values.insert(kABBirthdayComponentsProperty,
                      QVariant::fromValue(gmtDate(1950 + i % 60, 1 + i % 12, 1 + i % 28)));
        ABMultiValue dates;
        for (int d = 0; d < 2; ++d)
            dates.append(QVariant::fromValue(gmtDate(2000, 1 + (i + d) % 12, 1 + d)),
                         labels[(i + d) % labels.size()], QStringLiteral("date%1").arg(d));
        values.insert(kABOtherDateComponentsProperty, QVariant::fromValue(dates));
        const ABPersonPtr person = book.addPerson(QStringLiteral("p%1").arg(i), values);
        events.append(QMBirthday::eventWithABPerson(*person));
        for (int d = 0; d < 2; ++d)
            events.append(
                QMAnniversary::anniversaryWithABPerson(*person, QStringLiteral("date%1").arg(d)));
        if (i % 3 == 0) {
            auto birthday = listBirthday(first[i % first.size()] + QStringLiteral(" List"),
                                         gmtDate(1980, 1, 1 + i % 28), true);
            if (i % 2 == 0)
                birthday->setNickname(QStringLiteral("Nick %1").arg(i % 50));
            events.append(birthday);
        }
    }
    return events;
}

struct DefaultLocale
{
    explicit DefaultLocale(const char* name)
    {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    }
    ~DefaultLocale() { QLocale::setDefault(previous); }
    const QLocale previous;
};

QMEventList stableByName(QMEventList list)
{
    std::stable_sort(list.begin(), list.end(), [](const QMEventPtr& a, const QMEventPtr& b) {
        return a->sortByName(*b) < 0;
    });
    return list;
}

void rename(const QMEventPtr& event, const QString& name)
{
    std::static_pointer_cast<Birthday>(event)->setName(name);
}

int sign(qint64 v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

class TestSortKeys : public QObject
{
    Q_OBJECT

    // Shared by every sort of the run, as the list window's sorts share its ranking.
    NameRanking m_ranking;

private Q_SLOTS:
    void keysAnswerAsTheComparators_data();
    void keysAnswerAsTheComparators();
    void sortedAsByTheComparator_data();
    void sortedAsByTheComparator();
    void namesChangedAsRankedAnew_data();
    void namesChangedAsRankedAnew();
    void manyNamesAsTheComparator();
    void manyPeopleAsTheComparator_data();
    void manyPeopleAsTheComparator();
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
        DefaultLocale restore(locale);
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
        QVERIFY2(sortedEvents(events, column, order, m_ranking) == expected(), locale);
        // Again: a sort by name reuses the places of the one before.
        QVERIFY2(sortedEvents(events, column, order, m_ranking) == expected(), locale);
        // A name that was not there, then fewer events in another order.
        std::static_pointer_cast<Birthday>(events[1])->setName(QStringLiteral("Bertram"));
        QVERIFY2(sortedEvents(events, column, order, m_ranking) == expected(), locale);
        events.removeAt(4);
        std::reverse(events.begin(), events.end());
        QVERIFY2(sortedEvents(events, column, order, m_ranking) == expected(), locale);
    }
}

void TestSortKeys::namesChangedAsRankedAnew_data()
{
    QTest::addColumn<QByteArray>("locale");
    for (const char* locale : {"en_US", "de_DE", "sv_SE", "C"})
        QTest::addRow("%s", locale) << QByteArray(locale);
}

// The ranking of the last sort takes in changed names instead of ranking all names again;
// every step must still give the comparator's order, ties in the store's order.
void TestSortKeys::namesChangedAsRankedAnew()
{
    QFETCH(QByteArray, locale);
    ScopedSettings settings;
    DefaultLocale restore(locale.constData());
    QMEventList events = variedEvents() + foldingEvents();
    QCOMPARE(sortedEvents(events, ListColumn::Name, 0, m_ranking), stableByName(events));
    const qsizetype folding = variedEvents().size();
    // A name equal to a ranked one but for case, a new one, one that folds like a ranked one.
    rename(events[1], QStringLiteral("ANNA"));
    rename(events[2], QStringLiteral("Zzz"));
    rename(events[folding], QStringLiteral("strasse"));
    QCOMPARE(sortedEvents(events, ListColumn::Name, 0, m_ranking), stableByName(events));
    // Every event one place on, then two fewer: the names are found shifted.
    events.prepend(listBirthday(QStringLiteral("Mittel"), gmtDate(1990, 1, 1), true));
    QCOMPARE(sortedEvents(events, ListColumn::Name, 0, m_ranking), stableByName(events));
    events.removeAt(10);
    events.removeAt(40);
    rename(events[52], QStringLiteral("Ärger"));
    QCOMPARE(sortedEvents(events, ListColumn::Name, 1, m_ranking), [&] {
        QMEventList list = stableByName(events);
        std::reverse(list.begin(), list.end());
        return list;
    }());
    // Ranked from nothing in another locale and back: the same order.
    {
        DefaultLocale other(locale == "C" ? "de_DE" : "C");
        QCOMPARE(sortedEvents(events, ListColumn::Name, 0, m_ranking), stableByName(events));
    }
    QCOMPARE(sortedEvents(events, ListColumn::Name, 0, m_ranking), stableByName(events));
}

// Enough names that their keys are made on several threads.
void TestSortKeys::manyNamesAsTheComparator()
{
    ScopedSettings settings;
    DefaultLocale restore("de_DE");
    const QStringList first{"Jürgen", "jurgen", "Ängla", "Zoë", "Øystein", "Émile", "Иван", "김"};
    QRandomGenerator random(5);
    QMEventList events;
    for (int i = 0; i < 24000; ++i) {
        const QString name = first[i % first.size()] + QLatin1Char(' ') +
                             QString::number(random.bounded(3000)) + QStringLiteral(" Lé");
        events.append(listBirthday(name, gmtDate(1980, 1, 1 + i % 28), true));
    }
    QCOMPARE(sortedEvents(events, ListColumn::Name, 0, m_ranking), stableByName(events));
}

void TestSortKeys::manyPeopleAsTheComparator_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<bool>("useNickname");
    QTest::addColumn<bool>("lastNameFirst");
    QTest::addColumn<bool>("repeated");
    QTest::newRow("en_US") << QByteArray("en_US") << false << false << false << false;
    QTest::newRow("de_DE translated, nicknames")
        << QByteArray("de_DE") << true << true << false << false;
    QTest::newRow("sv_SE last name first")
        << QByteArray("sv_SE") << false << false << true << false;
    QTest::newRow("ja_JP translated") << QByteArray("ja_JP") << true << false << true << false;
    QTest::newRow("C, nicknames") << QByteArray("C") << false << true << false << false;
    QTest::newRow("an event twice") << QByteArray("de_DE") << false << false << false << true;
}

// The first ranking reads the names of the address book's people, and makes their keys, on
// several threads: it must give the comparator's order all the same, ties in the store's order.
void TestSortKeys::manyPeopleAsTheComparator()
{
    QFETCH(QByteArray, locale);
    QFETCH(bool, translated);
    QFETCH(bool, useNickname);
    QFETCH(bool, lastNameFirst);
    QFETCH(bool, repeated);
    ScopedSettings settings;
    settings.store().setBool(useNickname, Keys::UseNickname);
    DefaultLocale restore(locale.constData());
    if (translated)
        Localization::install(QLocale(QString::fromLatin1(locale)));
    MemoryAddressBook book;
    book.setNameOrdering(lastNameFirst ? kABLastNameFirst : kABFirstNameFirst);
    QMEventList events = manyPeople(book);
    if (repeated)
        events.append(events[5]);
    // A ranking of its own, before the comparator reads a name: every name is read first by
    // the ranking, which ranks from nothing.
    NameRanking ranking;
    const QMEventList sorted = sortedEvents(events, ListColumn::Name, 0, ranking);
    QCOMPARE(sorted, stableByName(events));
    if (translated)
        Localization::uninstall();
}

QTEST_GUILESS_MAIN(TestSortKeys)
#include "tst_sortkeys.moc"
