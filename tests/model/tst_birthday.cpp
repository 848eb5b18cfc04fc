/*
 * Checks how a birthday kept in a list file holds, saves and restores its data. Two small
 * in-memory decoders feed Birthday::initWithCoder: one plays back the keyed entries that a
 * birthday has just written, the other hands over a ready-made map in the older dictionary form.
 * What comes back is compared with the source record or with the table row. The other tests cover
 * the move of dates to GMT, the nickname switch, copying and the log text. A ScopedSettings is set
 * up before a test makes its first birthday, and two tests also pin the clock.
 */
#include "model/birthday.h"
#include "platform/coding.h"
#include "settings/settingskeys.h"
#include "testenvironment.h"

#include <QTest>

namespace {

// Keeps keyed entries in memory, in the order they were written.
class MemoryCoder final : public KeyedEncoder, public KeyedDecoder
{
public:
    // The order is part of what is tested: keyedCodingRoundTrip compares the sequence of keys, so
    // a map sorted by key would not do here.
    QList<QPair<QString, QVariant>> entries;
    // Set when a string is asked for and the entry holds another type. An absent entry leaves it
    // alone, so a test can tell damaged data from missing data.
    bool failed = false;

    void encodeObject(const QString& value, const QString& key) override { entries.append({key, value}); }
    void encodeObject(const DateComponents& value, const QString& key) override
    {
        entries.append({key, QVariant::fromValue(value)});
    }
    void encodeBool(bool value, const QString& key) override { entries.append({key, value}); }

    // Linear search in which the first entry with the key wins. A missing key gives an invalid
    // QVariant, and the decode methods below rely on that to recognise absence.
    QVariant find(const QString& key) const
    {
        for (const auto& [k, v] : entries)
            if (k == key)
                return v;
        return {};
    }
    bool containsValueForKey(const QString& key) const override { return find(key).isValid(); }
    std::optional<QString> decodeStringForKey(const QString& key) override
    {
        const QVariant v = find(key);
        if (!v.isValid())
            return std::nullopt;
        // The exact type is checked because toString() would also turn a number or a flag into
        // text and hide the mismatch.
        if (v.metaType().id() != QMetaType::QString) {
            failed = true;
            return std::nullopt;
        }
        return v.toString();
    }
    // An invalid QVariant converts to false, so an absent flag and a stored false look the same to
    // the caller.
    bool decodeBoolForKey(const QString& key) override { return find(key).toBool(); }
    std::optional<DateComponents> decodeDateComponentsForKey(const QString& key) override
    {
        const QVariant v = find(key);
        // This is false for an invalid QVariant too, so one test covers both a missing entry and
        // one that holds no date.
        if (!v.canConvert<DateComponents>())
            return std::nullopt;
        return v.value<DateComponents>();
    }
};

class DictionaryDecoder final : public SequentialDecoder
{
public:
    explicit DictionaryDecoder(std::optional<QVariantMap> body) : m_body(std::move(body)) {}
    std::optional<QVariantMap> decodeDictionary() override { return m_body; }

private:
    std::optional<QVariantMap> m_body;
};

const QTimeZone gmt = QTimeZone::utc();

} // namespace

class TestBirthday : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyBirthdayIsDatedTodayInGmt()
    {
        ScopedSettings settings;
        // Half past midnight in a zone east of GMT is still the previous day in GMT.
        const QTimeZone east("Asia/Tokyo");
        // Tokyo is nine hours ahead, so 00:30 on 15 March there is 15:30 on 14 March in GMT, which
        // is the day expected below.
        ScopedClock clock(QDateTime(QDate(2024, 3, 15), QTime(0, 30), east), east);
        const auto b = Birthday::emptyBirthday();
        QCOMPARE(b->name(), QStringLiteral("Name"));
        QCOMPARE(b->dateComponents()->toString(), QStringLiteral("2024-03-14"));
        QCOMPARE(b->dateComponents()->calendar, Calendar::gregorian(gmt));
        // The zone sits in the calendar alone; the separate zone field of the components stays
        // empty.
        QVERIFY(!b->dateComponents()->timeZone);
        QVERIFY(b->active());
        QVERIFY(!b->locked());
        QCOMPARE(b->storeLocation(), quint32(ListFileLocation));
        QCOMPARE(b->type(), quint32(BirthdayType));
        QVERIFY(b->image().isNull());
        QVERIFY(b->phoneticName().isNull());
        QVERIFY(b->nickname().isNull());
    }

    void datesAreKeptInGmt()
    {
        ScopedSettings settings;
        auto b = Birthday::create();
        DateComponents plain(1977, 5, 3);
        // The setter has to drop this zone without shifting the day, and to supply a GMT calendar
        // where the components bring none.
        plain.timeZone = QTimeZone("America/New_York");
        b->setDateComponents(plain);
        QCOMPARE(b->dateComponents()->calendar, Calendar::gregorian(gmt));
        QVERIFY(!b->dateComponents()->timeZone);

        // This time the foreign zone arrives inside the calendar, and must be replaced there by
        // GMT.
        Calendar other;
        other.identifier = QStringLiteral("gregorian");
        other.timeZone = QTimeZone("Europe/Berlin");
        b->setDateComponents(DateComponents(DateComponents::Undefined, 2, 31, other));
        QCOMPARE(b->dateComponents()->calendar->timeZone, gmt);
        // No range check, and the undefined year stays undefined.
        QVERIFY(b->noYear());
        QCOMPARE(b->dateComponents()->day, 31);
    }

    void keyedCodingRoundTrip_data()
    {
        QTest::addColumn<DateComponents>("date");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("locked");
        QTest::newRow("with year") << DateComponents(1977, 5, 3) << true << false;
        QTest::newRow("no year") << DateComponents(DateComponents::Undefined, 12, 24) << false << true;
        QTest::newRow("29 February") << DateComponents(1996, 2, 29) << true << true;
    }

    void keyedCodingRoundTrip()
    {
        QFETCH(DateComponents, date);
        QFETCH(bool, active);
        QFETCH(bool, locked);
        ScopedSettings settings;
        auto b = Birthday::birthdayWithName(QStringLiteral("Alice"), date, active, locked);
        // These three values are set on purpose although the keyed form does not carry them. The
        // checks at the end show that they are not restored.
        b->setNickname(QStringLiteral("Al"));
        b->setPhoneticName(QStringLiteral("Alis"));
        b->setMissed(true);

        MemoryCoder coder;
        b->encodeWithCoder(coder);
        QStringList keys;
        for (const auto& e : coder.entries)
            keys << e.first;
        // Fixes both the set of keys and the order in which they are written.
        QCOMPARE(keys, (QStringList{QStringLiteral("name"), QStringLiteral("active"),
                                    QStringLiteral("locked"), QStringLiteral("date")}));
        const auto written = coder.find(QStringLiteral("date")).value<DateComponents>();
        QCOMPARE(written.calendar, Calendar::gregorian(gmt));
        // Unlike the date in memory, the written date carries GMT in its own zone field as well as
        // in its calendar.
        QCOMPARE(written.timeZone, std::optional<QTimeZone>(gmt));

        // MemoryCoder is encoder and decoder at once. The cast hands it over as a KeyedDecoder,
        // the counterpart of the SequentialDecoder used for the older form.
        const auto back = Birthday::initWithCoder(static_cast<KeyedDecoder&>(coder));
        QVERIFY(!coder.failed);
        QCOMPARE(back->name(), QStringLiteral("Alice"));
        QCOMPARE(back->dateComponents()->toString(), b->dateComponents()->toString());
        // Covers the row without a year: Undefined has to survive both writing and reading.
        QCOMPARE(back->noYear(), !date.hasYear());
        QCOMPARE(back->active(), active);
        QCOMPARE(back->locked(), locked);
        QVERIFY(back->nickname().isNull());
        QVERIFY(back->phoneticName().isNull());
        QVERIFY(!back->missed());
    }

    void keyedEntriesThatAreAbsent()
    {
        ScopedSettings settings;
        MemoryCoder coder;
        const auto b = Birthday::initWithCoder(static_cast<KeyedDecoder&>(coder));
        QVERIFY(b->name().isEmpty());
        QVERIFY(!b->active()); // an absent flag reads as false in the keyed form
        QVERIFY(!b->locked());
        QVERIFY(b->dateComponents()); // the initial date stays
    }

    void olderDictionaryForm_data()
    {
        QTest::addColumn<QVariantMap>("body");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("locked");
        // The older form stores a moment, not components, so a year is always present in it;
        // noYear says whether that year counts. With noYear 1 this value reads as --05-03, with 0
        // as 1975-05-03.
        const QDateTime may3(QDate(1975, 5, 3), QTime(0, 0), gmt);
        QTest::newRow("noYear 1") << QVariantMap{{"name", "Ann"}, {"active", 1}, {"locked", 0},
                                                 {"date", may3}, {"noYear", 1}}
                                  << "Ann" << "--05-03" << true << false;
        QTest::newRow("noYear 0") << QVariantMap{{"name", "Ann"}, {"active", 0}, {"locked", 1},
                                                 {"date", may3}, {"noYear", 0}}
                                  << "Ann" << "1975-05-03" << false << true;
        // Absent flags mean active and unlocked here, whereas the keyed form reads an absent
        // active flag as false.
        QTest::newRow("noYear absent, flags absent")
            << QVariantMap{{"name", "Ann"}, {"date", may3}} << "Ann" << "1975-05-03" << true << false;
        // 23:30 at five hours behind GMT is 04:30 on 4 May in GMT, hence the later day. The
        // missing name gives the default one.
        QTest::newRow("moment taken in GMT")
            << QVariantMap{{"date", QDateTime(QDate(1975, 5, 3), QTime(23, 30), QTimeZone(-5 * 3600))}}
            << "Name" << "1975-05-04" << true << false;
        QTest::newRow("boolean numbers") << QVariantMap{{"active", false}, {"locked", true}, {"date", may3}}
                                         << "Name" << "1975-05-03" << false << true;
    }

    void olderDictionaryForm()
    {
        QFETCH(QVariantMap, body);
        ScopedSettings settings;
        // Pins today to a day that no row expects, so an initial date left in place by mistake
        // would show up as 2024-01-01.
        ScopedClock clock(QDate(2024, 1, 1));
        DictionaryDecoder decoder(body);
        const auto b = Birthday::initWithCoder(decoder);
        QTEST(b->name(), "name");
        QTEST(b->dateComponents()->toString(), "date");
        QTEST(b->active(), "active");
        QTEST(b->locked(), "locked");
        QCOMPARE(b->dateComponents()->calendar, Calendar::gregorian(gmt));
    }

    void nicknameShowsWhenAskedFor()
    {
        ScopedSettings settings;
        // As a store over these settings lends them.
        EventSettings eventSettings = EventSettings::of(settings.store());
        auto bob = Birthday::birthdayWithName(QStringLiteral("Robert"), DateComponents(1980, 1, 1), true, false);
        bob->setNickname(QStringLiteral("Bob"));
        auto plain = Birthday::birthdayWithName(QStringLiteral("Carla"), DateComponents(1980, 1, 1), true, false);
        plain->setNickname(QString(""));
        bob->setEventSettings(&eventSettings);
        plain->setEventSettings(&eventSettings);
        QCOMPARE(bob->name(), QStringLiteral("Robert"));
        settings.store().setBool(true, Keys::UseNickname);
        // EventSettings is a snapshot and does not follow the store. Both birthdays were given the
        // address of this object, so assigning to it in place is enough to reach them.
        eventSettings = EventSettings::of(settings.store());
        QCOMPARE(bob->name(), QStringLiteral("Bob"));
        QCOMPARE(plain->name(), QStringLiteral("Carla"));
    }

    void copyIsANewEqualRecord()
    {
        ScopedSettings settings;
        auto b = Birthday::birthdayWithName(QStringLiteral("Alice"), DateComponents(1977, 5, 3), false, true);
        b->setPhoneticName(QStringLiteral("Alis"));
        b->setNickname(QStringLiteral("Al"));
        b->setMissed(true);
        const auto c = b->copy();
        // Compares the pointers; the next check shows that isEqual goes by identity too, since two
        // records with the same contents are not equal.
        QVERIFY(c != b);
        QVERIFY(!c->isEqual(*b));
        QCOMPARE(c->name(), QStringLiteral("Alice"));
        QCOMPARE(c->phoneticName(), QStringLiteral("Alis"));
        QCOMPARE(c->nickname(), QStringLiteral("Al"));
        QCOMPARE(*c->dateComponents(), *b->dateComponents());
        QCOMPARE(c->active(), false);
        QCOMPARE(c->locked(), true);
        // The missed mark stays with the original record.
        QVERIFY(!c->missed());
        // Changing the copy must not reach the original, which would happen if the two shared
        // their state.
        c->toggleActive();
        QVERIFY(c->active());
        QVERIFY(!b->active());
    }

    void descriptionForLogs()
    {
        ScopedSettings settings;
        const auto b = Birthday::birthdayWithName(QStringLiteral("Alice"),
                                                  DateComponents(DateComponents::Undefined, 5, 3), true, false);
        // Flags are written as 1 and 0, and a date without a year starts with two dashes.
        QCOMPARE(b->description(),
                 QStringLiteral("{Name = \"Alice\"; DateComponents = --05-03; Active = 1; Locked = 0;}"));
    }
};

// Runs the tests without a GUI application. The moc include after it is needed because the class
// with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestBirthday)
#include "tst_birthday.moc"
