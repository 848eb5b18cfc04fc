// The headless calendar feed (quillmere --ics) from the real program on real files, read back
// by the clients that subscribe to it: khal and Python's icalendar.

#include "addressbook/vcardaddressbook.h"
#include "calendarfeed/calendarfeed.h"
#include "headlessprogram.h"
#include "model/birthday.h"
#include "platform/clock.h"
#include "platform/localization.h"
#include "platform/settingsstore.h"
#include "settings/defaults.h"
#include "settings/settingskeys.h"
#include "store/addressbookpeoplesource.h"
#include "store/qmevents.h"
#include "testenvironment.h"
#include "textblocks/textblockmanager.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Python = QStringLiteral("/usr/bin/python3");

// The result keeps the feed's order and any repeats, so its size counts the events. Only text
// after a CRLF is looked at, and a folded value would be cut at the fold. An empty feed gives an
// empty list.
QStringList uidsOf(const QString& feed)
{
    QStringList uids;
    for (const QString& line : feed.split(QStringLiteral("\r\n")))
        if (line.startsWith(QStringLiteral("UID:")))
            uids << line.mid(4);
    return uids;
}

// Works like uidsOf(): eight characters go for "SUMMARY:", and one entry stays per event, so a
// yearless person under --years appears several times.
QStringList summariesOf(const QString& feed)
{
    QStringList summaries;
    for (const QString& line : feed.split(QStringLiteral("\r\n")))
        if (line.startsWith(QStringLiteral("SUMMARY:")))
            summaries << line.mid(8);
    return summaries;
}

} // namespace

// Each test gets its own home folder from init(), holding a saved birthday list and three cards.
// Helpers change cards or settings there, run() starts the program on that home, and feed()
// returns the calendar text that the tests parse themselves or hand to khal and Python. Nothing
// passes to the program except files, arguments and environment, so every change must be on disk
// before run() is called.
class TestCalendarCommand : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;

    QString home() const { return m_root->path(); }
    // This path and the next must stay under the config and data folders that runHeadless() names
    // in XDG_CONFIG_HOME and XDG_DATA_HOME; otherwise the program would not see what the tests
    // write.
    QString settingsPath() const { return home() + QStringLiteral("/config/Quillmere/Quillmere.conf"); }
    QString listPath() const { return home() + QStringLiteral("/data/Quillmere/Quillmere.birthdays"); }
    // No test sets the address book locations, so the cards are found only because data/contacts
    // is the default folder.
    QString vdir() const { return home() + QStringLiteral("/data/contacts"); }

    // The caller's lines must end in a newline, or END:VCARD would be glued to the last property.
    // Writing an existing name replaces that card.
    void writeCard(const QString& name, const QByteArray& lines)
    {
        QFile f(vdir() + u'/' + name + QStringLiteral(".vcf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray card = "BEGIN:VCARD\r\n" + lines + "END:VCARD\r\n";
        // Tests write bare newlines while the frame has CRLF. The first replacement turns
        // "A\r\nB\n" into "A\r\r\nB\r\n", and the second repairs the doubled return, giving
        // "A\r\nB\r\n".
        f.write(card.replace("\n", "\r\n").replace("\r\r\n", "\r\n"));
    }

    void setSetting(const QString& key, const QVariant& value)
    {
        SettingsStore settings(settingsPath());
        settings.setObject(value, key);
        // The value must reach the file here, because the program that reads it is another
        // process.
        QVERIFY(settings.synchronize());
    }

    HeadlessRun run(const QStringList& arguments)
    {
        return runHeadless(QStringLiteral(QM_QUILLMERE_BINARY), arguments, home());
    }

    // The date is fixed so that ages and time stamps do not depend on the day the test runs. A
    // non-zero status gives a null string; output on stderr alone is only logged, and the text is
    // still returned.
    QString feed(const QStringList& more = {})
    {
        const HeadlessRun r = run(QStringList{"--ics", "--date", "2025-01-01"} + more);
        if (r.status != 0 || !r.err.isEmpty())
            qWarning().noquote() << "quillmere --ics:" << r.status << r.err;
        return r.status == 0 ? r.out : QString();
    }

    // khal's own reading of the feed: "date title" for each day of a year.
    QStringList khalYear(const QString& icsPath, int year)
    {
        const QString dir = home() + QStringLiteral("/khal");
        QDir().mkpath(dir + QStringLiteral("/cal"));
        QFile config(dir + QStringLiteral("/config"));
        // The config file doubles as the mark that the import was done. Only the first call in a
        // test imports icsPath; later calls query the same calendar for another year and ignore
        // the path, so a second, different feed needs a fresh home.
        if (!config.exists()) {
            config.open(QIODevice::WriteOnly);
            // arg() replaces only %1, since the strftime-like codes such as %H and %Y have no
            // digit after the percent sign.
            config.write(QStringLiteral("[calendars]\n[[birthdays]]\npath = %1/cal\ntype = calendar\n"
                                        "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                                        "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
                                        "longdatetimeformat = %Y-%m-%d %H:%M\n"
                                        "default_timezone = UTC\nlocal_timezone = UTC\n"
                                        "[default]\ndefault_calendar = birthdays\n")
                             .arg(dir)
                             .toUtf8());
            // Closing flushes the buffered text; khal is started next and must find the whole
            // config.
            config.close();
            if (!khal({"import", "--batch", "-a", "birthdays", icsPath}))
                return {QStringLiteral("khal import failed")};
        }
        const std::optional<QString> out = khal({"list", "--format", "{start-date} {title}", "--day-format", "",
                                  QStringLiteral("%1-01-01").arg(year),
                                  QStringLiteral("%1-12-31").arg(year)});
        // A failure comes back as a list entry, so the caller's QCOMPARE prints it instead of an
        // unexplained empty year.
        return out ? out->split(u'\n', Qt::SkipEmptyParts) : QStringList{"khal list failed"};
    }

    // An empty optional means that khal did not start, timed out, crashed or returned an error,
    // which keeps failure apart from a year without events. The environment points khal's data and
    // configuration into the test's home and fixes the locale, so the user's own calendars and
    // language play no part.
    std::optional<QString> khal(const QStringList& arguments)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/khal/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/khal"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("khal"),
                QStringList{"-c", home() + QStringLiteral("/khal/config")} + arguments);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            qWarning().noquote() << "khal" << arguments << p.readAllStandardError();
            return std::nullopt;
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The file is opened without text translation, so the feed's CRLF line ends reach the reader
    // unchanged. Each call overwrites the same path.
    QString saveFeed(const QString& text)
    {
        const QString path = home() + QStringLiteral("/feed.ics");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        return path;
    }

private Q_SLOTS:
    void initTestCase() { dropPermissionOverride(); }

    // Qt Test calls this before each test function and each data row. Replacing m_root deletes the
    // previous folder, so settings and cards from one row cannot leak into the next.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        // QFile does not create missing folders, so all three must exist before anything is
        // written into them.
        QDir().mkpath(vdir());
        QDir().mkpath(QFileInfo(settingsPath()).path());
        QDir().mkpath(QFileInfo(listPath()).path());
        {
            ScopedSettings scratch;
            QMEvents list(false, QMEvents::Parts{scratch.store(), testHub()});
            // These cover a full date, a date without a year, and an entry whose third argument is
            // false. The exact lists expected below hold no "Resting", so that entry must stay out
            // of the feed.
            list.addBirthdays({
                Birthday::birthdayWithName("Listed Person", DateComponents(1984, 7, 4), true, false),
                Birthday::birthdayWithName("No Year", DateComponents(DateComponents::Undefined, 9, 9),
                                           true, false),
                Birthday::birthdayWithName("Resting", DateComponents(1970, 5, 5), false, false),
            });
            QVERIFY(list.saveFilename(listPath()));
        }
        writeCard("ada", "VERSION:4.0\nUID:urn:uuid:ada\nFN:Ada Lovelace\nN:Lovelace;Ada;;;\n"
                         "BDAY:18151210\n");
        // One card with two dates gives two events. With Ada and the two listed people that makes
        // the five events the tests count on.
        writeCard("leap", "VERSION:4.0\nUID:leap-day\nFN:Leap Day\nN:Day;Leap;;;\nBDAY:19960229\n"
                          "ANNIVERSARY:20100615\n");
        // The death date keeps this person out under the default settings; a leak would break
        // every exact list below.
        writeCard("gone", "VERSION:4.0\nUID:gone\nFN:Gone Person\nN:Person;Gone;;;\n"
                          "BDAY:19400505\nDEATHDATE:20200101\n");
    }

    // The setting decides where 29 February falls in a common year. Only the 2025 date differs
    // between the rows.
    void khalShowsEachEventOnItsDays_data()
    {
        QTest::addColumn<bool>("februarian");
        QTest::addColumn<QString>("leapDay2025");
        QTest::newRow("28 February") << true << "2025-02-28";
        QTest::newRow("1 March") << false << "2025-03-01";
    }

    void khalShowsEachEventOnItsDays()
    {
        QFETCH(bool, februarian);
        QFETCH(QString, leapDay2025);
        if (QStandardPaths::findExecutable(QStringLiteral("khal")).isEmpty())
            QSKIP("khal is not installed (scripts/install-deps installs it with the tests)");
        setSetting(Keys::Februarian, februarian);
        const QString text = feed();
        QVERIFY(!text.isEmpty());
        const QString path = saveFeed(text);
        // The comparison is exact, so it also proves that "Resting" and "Gone Person" are absent.
        // The leap-day anniversary card shows that the suffix tells a person's two events apart.
        QCOMPARE(khalYear(path, 2025), (QStringList{
                                           leapDay2025 + " Leap Day",
                                           "2025-06-15 Leap Day (Anniversary)",
                                           "2025-07-04 Listed Person",
                                           "2025-09-09 No Year",
                                           "2025-12-10 Ada Lovelace",
                                       }));
        // 2028 has a 29 February, so both rows expect the real date whatever the setting. This
        // call reads the calendar imported by the one above.
        QCOMPARE(khalYear(path, 2028), (QStringList{
                                           "2028-02-29 Leap Day",
                                           "2028-06-15 Leap Day (Anniversary)",
                                           "2028-07-04 Listed Person",
                                           "2028-09-09 No Year",
                                           "2028-12-10 Ada Lovelace",
                                       }));
    }

    void pythonsIcalendarReadsTheSameEvents()
    {
        if (!QFile::exists(Python))
            QSKIP("Debian's python3 is not installed");
        const QString text = feed();
        QProcess p;
        p.start(Python, {"-c", "import sys, icalendar\n"
                               "cal = icalendar.Calendar.from_ical(sys.stdin.buffer.read())\n"
                               "print(cal['X-WR-CALNAME'])\n"
                               "for e in cal.walk('VEVENT'):\n"
                               "    print(e['SUMMARY'], e.decoded('DTSTART').isoformat(),\n"
                               "          e['CATEGORIES'].to_ical().decode(), e['TRANSP'],\n"
                               "          e['RRULE'].to_ical().decode())\n"});
        p.write(text.toUtf8());
        // The script reads stdin to its end; without closing the channel it would wait for more
        // until the time limit.
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // This has to come before the check for empty errors, since a missing module shows up as a
        // traceback and should skip the test, not fail it.
        if (err.contains(QStringLiteral("No module named 'icalendar'")))
            QSKIP("python3-icalendar is not installed (scripts/install-deps installs it)");
        QCOMPARE(err, QString());
        // Events come in list order and then card order, not by date. A birthday without a year
        // starts in 2000. Day 60 of the year is 29 February in a leap year (31 + 29) and 1 March
        // in a common one (31 + 28 + 1), which is how one yearly rule covers both.
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{
                     "Birthdays",
                     "Listed Person 1984-07-04 BIRTHDAY TRANSPARENT FREQ=YEARLY",
                     "No Year 2000-09-09 BIRTHDAY TRANSPARENT FREQ=YEARLY",
                     "Ada Lovelace 1815-12-10 BIRTHDAY TRANSPARENT FREQ=YEARLY",
                     "Leap Day 1996-02-29 BIRTHDAY TRANSPARENT FREQ=YEARLY;BYYEARDAY=60",
                     "Leap Day (Anniversary) 2010-06-15 ANNIVERSARY TRANSPARENT FREQ=YEARLY",
                 }));
    }

    // The same UIDs from run to run, whatever the day, and from the running application's
    // events (the address book's people rather than a reading of their dates).
    void uidsStayTheSame()
    {
        const QStringList first = uidsOf(feed());
        QCOMPARE(first.size(), 5);
        QCOMPARE(uidsOf(feed()), first);
        // A run that fails gives no UIDs, so it cannot pass for a match.
        QCOMPARE(uidsOf(run({"--ics", "--date", "2031-08-20"}).out), first);

        SettingsStore settings(settingsPath());
        Defaults::registerDefaults(settings);
        VCardAddressBook book(QStringList{vdir()});
        QStringList fromPeople;
        {
            // The source hands out a reference to the book, so the book is declared outside this
            // block and outlives the store.
            QMEvents store(QMEvents::Parts{settings, testHub(),
                                           std::make_shared<AddressBookPeopleSource>(
                                               [&book]() -> AddressBook& { return book; })});
            QVERIFY(store.openFilename(listPath(), false));
            fromPeople = uidsOf(QString::fromUtf8(CalendarFeed::text(
                store.events(), DateComponents(2025, 1, 1, Calendar::gregorian()),
                CalendarFeedOptions::fromSettings(settings),
                TextBlockManager::sharedTextBlockManager())));
        }
        // Comparing lists and not sets means that the running store must also yield its events in
        // the headless command's order.
        QCOMPARE(fromPeople, first);
    }

    // Five events over three years make fifteen entries. The first age is the year less the start
    // year: 2025 - 1984 = 41, 2025 - 1815 = 210, and 2025 - 2010 = 15 for the anniversary. Without
    // a birth year the plain name is repeated.
    void yearsGiveOneEventPerYearWithTheAge()
    {
        const QString text = feed({"--years", "3"});
        QVERIFY(!text.contains(QStringLiteral("RRULE")));
        QCOMPARE(summariesOf(text), (QStringList{
                                        "Listed Person turns 41", "Listed Person turns 42",
                                        "Listed Person turns 43", "No Year", "No Year", "No Year",
                                        "Ada Lovelace turns 210", "Ada Lovelace turns 211",
                                        "Ada Lovelace turns 212", "Leap Day turns 29",
                                        "Leap Day turns 30", "Leap Day turns 31",
                                        "Leap Day (Anniversary) 15 years",
                                        "Leap Day (Anniversary) 16 years",
                                        "Leap Day (Anniversary) 17 years",
                                    }));
        const QStringList uids = uidsOf(text);
        // Each year is an event of its own here, so the UIDs must differ between years too; a
        // shared one would make the set smaller than 15.
        QCOMPARE(QSet<QString>(uids.begin(), uids.end()).size(), 15);
    }

    // Every form a card gives the date of death in keeps the person out of the announcement and
    // the feed, until the setting brings them back.
    void deceasedPeopleAreLeftOut_data()
    {
        QTest::addColumn<QByteArray>("card");
        const QByteArray born = "FN:Grace Hopper\nN:Hopper;Grace;;;\nBDAY:19061209\n";
        QTest::newRow("4.0 basic") << "VERSION:4.0\nUID:g\n" + born + "DEATHDATE:19920101\n";
        QTest::newRow("4.0 with time")
            << "VERSION:4.0\nUID:g\n" + born + "DEATHDATE:19920101T101500Z\n";
        QTest::newRow("extended") << "VERSION:4.0\nUID:g\n" + born + "DEATHDATE:1992-01-01\n";
        QTest::newRow("year and month") << "VERSION:4.0\nUID:g\n" + born + "DEATHDATE:1992-01\n";
        QTest::newRow("year") << "VERSION:4.0\nUID:g\n" + born + "DEATHDATE:1992\n";
        // A yearless or free-text date names no usable day of death, yet its presence alone must
        // be enough to leave the person out.
        QTest::newRow("no year") << "VERSION:4.0\nUID:g\n" + born + "DEATHDATE:--0101\n";
        QTest::newRow("text") << "VERSION:4.0\nUID:g\n" + born + "DEATHDATE;VALUE=text:circa 1992\n";
        QTest::newRow("3.0 card") << "VERSION:3.0\nUID:g\n" + born + "DEATHDATE:1992-01-01\n";
    }

    void deceasedPeopleAreLeftOut()
    {
        QFETCH(QByteArray, card);
        // Grace is then the only person with a date of death in the folder.
        QFile::remove(vdir() + QStringLiteral("/gone.vcf"));
        writeCard("grace", card);
        // From 5 December, Grace's birthday on the 9th is four days off and Ada's on the 10th is
        // five, so Ada's presence shows that the announcement reaches past Grace's day.
        const QStringList print = {"--print", "--date", "2025-12-05"};
        HeadlessRun printed = run(print);
        QCOMPARE(printed.status, 0);
        QVERIFY2(!printed.out.contains(QStringLiteral("Grace")), qPrintable(printed.out));
        QVERIFY(printed.out.contains(QStringLiteral("Ada Lovelace"))); // the living are there
        QVERIFY(!feed().contains(QStringLiteral("Grace Hopper")));

        setSetting(Keys::AnnounceDeceased, true);
        printed = run(print);
        QVERIFY2(printed.out.contains(QStringLiteral("Grace Hopper")), qPrintable(printed.out));
        // The count matches the whole summary, so she must appear exactly once and without any
        // suffix.
        QCOMPARE(summariesOf(feed()).count(QStringLiteral("Grace Hopper")), 1);
    }

    void writesNothingAndRefusesBadOptions()
    {
        QFile::remove(settingsPath());
        // This takes the names directly inside the home, hidden ones included, to catch a file or
        // folder that the run adds there.
        const QStringList before = QDir(home()).entryList(QDir::AllEntries | QDir::Hidden);
        QVERIFY(!feed().isEmpty());
        QVERIFY(!QFile::exists(settingsPath()));
        QCOMPARE(QDir(home()).entryList(QDir::AllEntries | QDir::Hidden), before);
        // The cases are --years without --ics, a zero and a non-numeric count, two commands at
        // once, and a file name given to --ics.
        for (const QStringList& bad : {QStringList{"--years", "3"}, {"--ics", "--years", "0"},
                                       {"--ics", "--years", "many"}, {"--print", "--ics"},
                                       {"--ics", "some.birthdays"}}) {
            const HeadlessRun r = run(bad);
            // A crash or a timeout would give -1 from runHeadless(), so 2 shows that the program
            // refused the options itself.
            QCOMPARE(r.status, 2);
            QVERIFY(r.out.isEmpty());
            // One line that says what is wrong, and where the help is.
            QVERIFY2(r.err.startsWith(QStringLiteral("quillmere: ")) &&
                         r.err.endsWith(QStringLiteral("See “quillmere --help” for the options.\n")) &&
                         r.err.count(u'\n') == 2,
                     qPrintable(r.err));
        }
    }
};

QTEST_GUILESS_MAIN(TestCalendarCommand)
#include "tst_calendarcommand.moc"
