/*
 * Checks the registered default settings and the archiving of fonts and colours on top of them.
 * Each test works on a ScopedSettings of its own, so a read finds either a registered default or
 * what that test stored. Values go in through archiveObject() or, in a raw or older form, through
 * setObject(), and come back through unarchivedObjectForKey(). That call also takes a legacy
 * reader: the shipped one, or a fake that understands one invented form and counts how often it is
 * asked.
 */
#include "platform/clock.h"
#include "settings/archiving.h"
#include "settings/defaults.h"
#include "settings/guivalues.h"
#include "settings/settingskeys.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Understands a made-up older form: the text "legacy:" followed by a colour name.
class FakeLegacyReader final : public LegacyArchiveReader
{
public:
    // Mutable because the overridden method is const. The migration tests read it to tell whether
    // an old value was looked at.
    mutable int calls = 0;
    std::optional<ArchivedObject> unarchiveObjectWithData(const QVariant& stored) const override
    {
        ++calls;
        const QString s = stored.toString();
        // An empty result means the value was not understood, and the caller then leaves the old
        // entry in place.
        if (!s.startsWith(QLatin1String("legacy:")))
            return std::nullopt;
        // The prefix is 7 characters long, so "legacy:#00ff00" leaves "#00ff00" for QColor to
        // parse.
        return fromQColor(QColor(s.mid(7)));
    }
};

} // namespace

class TestDefaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void registersAllKeysAndWritesNothing()
    {
        const QDateTime start(QDate(2024, 3, 14), QTime(8, 0), QTimeZone::utc());
        // The clock is fixed before the settings are made, because the default of LastLaunch is
        // taken from it and compared with start below.
        ScopedClock clock(start);
        ScopedSettings settings;
        const QStringList keys = settings.store().registeredDefaults().keys();
        // The table's 28 keys, the three of the vCard address book, the one of people who
        // have died and the three of the calendar feed.
        QCOMPARE(keys.size(), 35);
        // This key has no registered default, so reading it further down gives an invalid
        // QVariant.
        QVERIFY(!keys.contains(Keys::BirthdayListAlias));
        // The default folder follows XDG_DATA_HOME when that is set and falls back to .local/share
        // in the home directory, so the expected value is worked out from the same environment.
        QCOMPARE(settings.store().stringArrayForKey(Keys::AddressBookLocations),
                 QStringList{qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + "/.local/share") +
                             "/contacts"});
        QCOMPARE(settings.store().stringForKey(Keys::AddressBookEditor), QString());
        // Registered defaults are kept apart from stored values: even a synchronize() creates no
        // file while nothing has been set.
        QVERIFY(settings.store().synchronize());
        QVERIFY(!QFile::exists(settings.path()));

        auto& s = settings.store();
        // First run: the last check is the moment of start-up, so nothing counts as missed.
        QCOMPARE(s.dateForKey(Keys::LastLaunch), start);
        QCOMPARE(s.integerForKey(Keys::SortKey), 0);
        QCOMPARE(s.integerForKey(Keys::SortOrder), -1);
        QCOMPARE(s.integerForKey(Keys::AnnounceCorner), 3);
        QCOMPARE(s.integerForKey(Keys::AnnounceScreen), -1);
        QCOMPARE(s.integerForKey(Keys::AnnounceDays), 10);
        QCOMPARE(s.stringArrayForKey(Keys::AnnounceColumns),
                 (QStringList{QStringLiteral("%n"), QStringLiteral("%N")}));
        QCOMPARE(s.boolForKey(Keys::AnnounceCloseQuits), false);
        QCOMPARE(s.boolForKey(Keys::AnnounceInitialShow), true);
        QCOMPARE(s.boolForKey(Keys::AnnounceShowMissed), true);
        QCOMPARE(s.integerForKey(Keys::AnnounceLayering), 0);
        QCOMPARE(s.boolForKey(Keys::AnnounceBounceDockIcon), true);
        QCOMPARE(s.boolForKey(Keys::AnnounceDontShowIfEmpty), false);
        QCOMPARE(s.integerForKey(Keys::AnnounceAddToRowHeight), 0);
        QCOMPARE(s.boolForKey(Keys::AnnouncePlaySound), false);
        QCOMPARE(s.boolForKey(Keys::DockShowTodays), true);
        QCOMPARE(s.boolForKey(Keys::AnnounceDeceased), false);
        QCOMPARE(s.stringForKey(Keys::CalendarSummary), QStringLiteral("%n"));
        QCOMPARE(s.stringForKey(Keys::CalendarSummaryWithAge), QStringLiteral("%n %W"));
        QCOMPARE(s.stringForKey(Keys::CalendarFeedPath), QString());
        QCOMPARE(s.boolForKey(Keys::Februarian), false);
        QCOMPARE(s.boolForKey(Keys::UseNickname), false);
        QCOMPARE(s.boolForKey(Keys::IgnoreAddressBook), false);
        QVERIFY(!s.objectForKey(Keys::BirthdayListAlias).isValid());
    }

    void fontAndColourDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");
        // Empty family and style names mark the system font, which is what isSystemFont() is
        // checked for in the test.
        const FontDescription regular{QString(), QString(), 12.0, 400, false};
        const FontDescription bold{QString(), QString(), 12.0, 700, false};
        // QColor compares its channels at 16 bits, so the default's alpha has to match the
        // rounding of setAlphaF(0.7f) exactly, not just to the nearest of 256 steps.
        QColor background(Qt::white);
        background.setAlphaF(0.7f);
        QTest::newRow("standard font") << Keys::StyleStandardFont << QVariant::fromValue(regular);
        QTest::newRow("today font") << Keys::StyleTodayFont << QVariant::fromValue(bold);
        QTest::newRow("locked font") << Keys::StyleLockedFont << QVariant::fromValue(regular);
        QTest::newRow("missed font") << Keys::StyleMissedFont << QVariant::fromValue(regular);
        QTest::newRow("today colour") << Keys::StyleTodayColor << QVariant(QColor(Qt::black));
        QTest::newRow("locked colour") << Keys::StyleLockedColor << QVariant(QColor(Qt::blue));
        QTest::newRow("missed colour") << Keys::StyleMissedColor << QVariant(QColor(Qt::red));
        QTest::newRow("standard colour") << Keys::StyleStandardColor << QVariant(QColor(Qt::black));
        QTest::newRow("background") << Keys::StyleBackgroundColor << QVariant(background);
    }

    void fontAndColourDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        ScopedSettings settings;
        const auto object = Archiving::unarchivedObjectForKey(key, settings.store(),
                                                              Archiving::shippedLegacyReader());
        QVERIFY(object);
        // The type held by the expected value picks the branch: a QColor does not convert to
        // FontDescription. In the colour branch std::get throws if the default turns out to be a
        // font.
        if (expected.canConvert<FontDescription>()) {
            QVERIFY(std::holds_alternative<FontDescription>(*object));
            QVERIFY(std::get<FontDescription>(*object) == expected.value<FontDescription>());
            QVERIFY(std::get<FontDescription>(*object).isSystemFont());
        } else {
            QCOMPARE(toQColor(std::get<RgbaColor>(*object)), expected.value<QColor>());
        }
    }

    // The terminal's colours are narrowed from the stored 16 bits without the GUI library;
    // they must be the window's.
    void coloursConvertAsTheGuiLibraryDoes()
    {
        // Runs through all 65536 values of a channel, so no rounding boundary is left out.
        for (int v = 0; v <= 0xffff; ++v) {
            // Red and blue run in opposite directions and green stays 0, so swapped channels show
            // up: v = 1 gives red 1 and blue 65534.
            const QColor c = QColor::fromRgba64(quint16(v), 0, quint16(0xffff - v), quint16(v));
            // QColor::red() keeps the high byte and does not round, so 0x12ff must become 0x12.
            if (RgbaColor::to8(quint16(v)) != c.red())
                QFAIL(qPrintable(QStringLiteral("channel %1 narrows differently").arg(v)));
            if (!(fromQColor(c) == RgbaColor{quint16(v), 0, quint16(0xffff - v), quint16(v)}) ||
                toQColor(fromQColor(c)) != c)
                QFAIL(qPrintable(QStringLiteral("channel %1 does not come back").arg(v)));
        }
        // The way up from 8 bits: QColor widens a channel by multiplying it by 257, so 230 becomes
        // 59110. The values cover both ends and the middle.
        for (const int v : {0, 1, 127, 128, 230, 254, 255})
            QCOMPARE(toQColor(RgbaColor::fromRgb8(v, 255 - v, v, 255 - v)),
                     QColor(v, 255 - v, v, 255 - v));
    }

    void archivedValuesReadBackExactly()
    {
        ScopedSettings settings;
        // Size, weight and italics all differ from the default font's 12, 400 and false, so a
        // field lost on the way cannot pass unnoticed.
        const FontDescription font{QStringLiteral("DejaVu Serif"), QStringLiteral("Condensed Bold Italic"),
                                   13.5, 650, true};
        // These channels do not survive a detour through 8 bits: 12345 would come back as 48 * 257
        // = 12336.
        QColor colour = QColor::fromRgba64(1, 65534, 12345, 32769);
        Archiving::archiveObject(font, Keys::StyleLockedFont, settings.store());
        Archiving::archiveObject(fromQColor(colour), Keys::StyleLockedColor, settings.store());
        // Has to come before the second store is opened, which sees only what has reached the
        // file.
        QVERIFY(settings.store().synchronize());

        // Through the file, as the next run reads it.
        SettingsStore reopened(settings.path());
        const auto f = Archiving::unarchivedObjectForKey(Keys::StyleLockedFont, reopened,
                                                         Archiving::shippedLegacyReader());
        const auto c = Archiving::unarchivedObjectForKey(Keys::StyleLockedColor, reopened,
                                                         Archiving::shippedLegacyReader());
        QVERIFY(f && std::get<FontDescription>(*f) == font);
        QVERIFY(c && toQColor(std::get<RgbaColor>(*c)) == colour);
    }

    // Each row fails for a different reason: a well-formed archive of an unknown class, bytes that
    // are no archive, a string where bytes belong, and a colour and a font that lack a required
    // part.
    void otherValuesAreRejectedAndLeftAlone_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("other class") << QVariant(QByteArray(R"({"class":"Image","data":""})"));
        QTest::newRow("not an archive") << QVariant(QByteArray("\x89PNG\r\n", 6));
        QTest::newRow("plain text") << QVariant(QStringLiteral("red"));
        QTest::newRow("colour with 3 channels")
            << QVariant(QByteArray(R"({"class":"Color","rgba64":[1,2,3]})"));
        QTest::newRow("font without size")
            << QVariant(QByteArray(R"({"class":"Font","family":"x"})"));
    }

    void otherValuesAreRejectedAndLeftAlone()
    {
        QFETCH(QVariant, stored);
        ScopedSettings settings;
        settings.store().setObject(stored, Keys::StyleMissedColor);
        LogCapture log;
        // The result is empty even though the key has a registered default (red): a stored value
        // that cannot be read is reported, not covered up by the default.
        QVERIFY(!Archiving::unarchivedObjectForKey(Keys::StyleMissedColor, settings.store(),
                                                   Archiving::shippedLegacyReader()));
        QVERIFY2(
            log.contains(QStringLiteral("Archiving::unarchivedObjectForKey: Failed to unarchive "
                                        "default with key: HDStyleMissedColor, error: ")),
            qPrintable(log.lines().join(u'\n')));
        // The read must not delete or overwrite what it could not understand.
        QCOMPARE(settings.store().objectForKey(Keys::StyleMissedColor), stored);
    }

    void typedReadsRejectTheOtherKind()
    {
        ScopedSettings settings;
        LogCapture log;
        // Both keys have defaults that can be read, so the empty results come from the kind alone.
        // The last line shows that the same font key does answer to the matching call.
        QVERIFY(!Archiving::colorForKey(Keys::StyleTodayFont, settings.store()));
        QVERIFY(!Archiving::fontForKey(Keys::StyleTodayColor, settings.store()));
        QVERIFY(Archiving::fontForKey(Keys::StyleTodayFont, settings.store()));
    }

    void legacyValueIsMigratedOnce()
    {
        ScopedSettings settings;
        auto& store = settings.store();
        FakeLegacyReader reader;
        // An old value replaces what the new key already holds.
        Archiving::archiveObject(fromQColor(QColor(Qt::yellow)), Keys::StyleMissedColor,
                                 settings.store());
        // The old key is the new one without its leading "HD": HDStyleMissedColor was
        // StyleMissedColor.
        store.setObject(QStringLiteral("legacy:#00ff00"), QStringLiteral("StyleMissedColor"));

        LogCapture log;
        auto object = Archiving::unarchivedObjectForKey(Keys::StyleMissedColor, store, reader);
        QVERIFY(object);
        QCOMPARE(toQColor(std::get<RgbaColor>(*object)), QColor(0, 255, 0));
        QCOMPARE(log.lines(),
                 QStringList{QStringLiteral("Archiving::unarchivedObjectForKey: Migrating object "
                                            "for legacy key: StyleMissedColor to new key: "
                                            "HDStyleMissedColor")});
        // Migration moves the value: the old entry is gone, and the new key holds an archive that
        // unarchivedObject() decodes without any legacy reader.
        QVERIFY(!store.hasStoredValue(QStringLiteral("StyleMissedColor")));
        QCOMPARE(Archiving::unarchivedObject(store.dataForKey(Keys::StyleMissedColor)).has_value(),
                 true);

        // On the second read no old entry is left, so nothing is logged and the reader's count
        // stays at 1.
        log.clear();
        object = Archiving::unarchivedObjectForKey(Keys::StyleMissedColor, store, reader);
        QCOMPARE(toQColor(std::get<RgbaColor>(*object)), QColor(0, 255, 0));
        QVERIFY(log.lines().isEmpty());
        QCOMPARE(reader.calls, 1);
    }

    void unreadableLegacyValueStays()
    {
        ScopedSettings settings;
        auto& store = settings.store();
        FakeLegacyReader reader;
        // The fake reader refuses this text, so the read falls through to the registered default,
        // black. The old entry stays as it was and nothing is written under the new key.
        store.setObject(QStringLiteral("garbage"), QStringLiteral("StyleTodayColor"));
        const auto object = Archiving::unarchivedObjectForKey(Keys::StyleTodayColor, store, reader);
        QCOMPARE(toQColor(std::get<RgbaColor>(*object)), QColor(Qt::black));
        QCOMPARE(store.objectForKey(QStringLiteral("StyleTodayColor")).toString(),
                 QStringLiteral("garbage"));
        QVERIFY(!store.hasStoredValue(Keys::StyleTodayColor));
    }

    void onlyHdKeysAreMigrated()
    {
        ScopedSettings settings;
        auto& store = settings.store();
        FakeLegacyReader reader;
        // Stored in the current form under a key without the "HD" prefix, so it must be read
        // directly.
        store.setObject(Archiving::archivedData(fromQColor(QColor(Qt::cyan))),
                        QStringLiteral("StyleColor"));
        // Cutting two letters off "StyleColor" without looking at them would lead to this key,
        // whose value the fake reader does understand. A count of 0 proves that the prefix is
        // checked first.
        store.setObject(QStringLiteral("legacy:#123456"), QStringLiteral("yleColor"));
        LogCapture log;
        const auto object =
            Archiving::unarchivedObjectForKey(QStringLiteral("StyleColor"), store, reader);
        QCOMPARE(toQColor(std::get<RgbaColor>(*object)), QColor(Qt::cyan));
        QCOMPARE(reader.calls, 0);
        QVERIFY(store.hasStoredValue(QStringLiteral("yleColor")));
    }

    // The shipped reader does not understand the text that the fake one accepts, so the default
    // blue is returned and the old entry is kept.
    void shippedReaderFindsNothingToMigrate()
    {
        ScopedSettings settings;
        settings.store().setObject(QStringLiteral("legacy:#00ff00"),
                                   QStringLiteral("StyleLockedColor"));
        const auto object = Archiving::unarchivedObjectForKey(
            Keys::StyleLockedColor, settings.store(), Archiving::shippedLegacyReader());
        QCOMPARE(toQColor(std::get<RgbaColor>(*object)), QColor(Qt::blue));
        QVERIFY(settings.store().hasStoredValue(QStringLiteral("StyleLockedColor")));
    }
};

QTEST_GUILESS_MAIN(TestDefaults)
#include "tst_defaults.moc"
