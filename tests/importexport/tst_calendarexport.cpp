// File > Export Calendar…: the choice, the panel and the file, answered by scripted dialogs.

#include "importexport/exporters.h"
#include "importexport/importexportcommands.h"
#include "model/birthday.h"
#include "platform/localization.h"
#include "scripteddialogs.h"
#include "store/addressbookeventsource.h"
#include "store/qmevents.h"
#include "testenvironment.h"
#include "textblocks/textblockmanager.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each test queues the answers of its dialogs before calling menuExport, which uses them up in
// order: first the choice between the two kinds of export, then the save panel, then an alert if
// writing fails.
class TestCalendarExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choiceDecidesTheEvents_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("events");
        QTest::addColumn<bool>("repeating");
        // Answer 0 writes one event with a yearly rule. Answer 1 writes one event for each of
        // ChoiceYears years, without a rule, because the title with the age differs from year to
        // year.
        QTest::newRow("repeating") << 0 << 1 << true;
        QTest::newRow("with ages") << 1 << CalendarExporter::ChoiceYears << false;
    }

    void choiceDecidesTheEvents()
    {
        QFETCH(int, answer);
        QFETCH(int, events);
        QFETCH(bool, repeating);
        // The event title and the suggested file name are compared in English, so the language
        // must not depend on the machine.
        Localization::install(QLocale(QStringLiteral("en_US")));
        QTemporaryDir dir;
        ScopedSettings settings;
        // With today fixed at 1 March 2025, the birthday on 1 April is still to come, and Ann,
        // born in 1980, turns 45 on it.
        ScopedClock clock(QDate(2025, 3, 1));
        QMEvents store(false, QMEvents::Parts{settings.store(), testHub(),
                                              std::make_shared<EmptyAddressBookEventSource>()});
        store.addBirthday(
            Birthday::birthdayWithName("Ann", DateComponents(1980, 4, 1), true, false), true);
        ScriptedDialogs dialogs;
        const QString path = dir.filePath(QStringLiteral("out.ics"));
        dialogs.alertAnswers = {answer};
        dialogs.savePanelAnswers = {{true, path}};
        CalendarExporter exporter(settings.store(), TextBlockManager::sharedTextBlockManager());
        QCOMPARE(ImportExportCommands::menuExport(store, exporter, dialogs),
                 ImportExportCommands::Outcome::Done);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QCOMPARE(int(text.count("BEGIN:VEVENT")), events);
        QCOMPARE(text.contains("RRULE:FREQ=YEARLY"), repeating);
        QCOMPARE(text.contains("SUMMARY:Ann turns 45\r\n"), !repeating);
        QCOMPARE(dialogs.savePanelNames, QStringList{"Birthdays.ics"});
    }

    void cancelledOrUnwritable()
    {
        QTemporaryDir dir;
        ScopedSettings settings;
        QMEvents store(false, QMEvents::Parts{settings.store(), testHub(),
                                              std::make_shared<EmptyAddressBookEventSource>()});
        ScriptedDialogs dialogs;
        // The first run takes the 2 and is cancelled at the choice. The second takes a 0 for the
        // choice and a 0 to close the error alert, which makes three alerts in all.
        dialogs.alertAnswers = {2, 0, 0};
        dialogs.savePanelAnswers = {{true, dir.filePath(QStringLiteral("no/such/folder.ics"))}};
        CalendarExporter exporter(settings.store(), TextBlockManager::sharedTextBlockManager());
        const auto run = [&] { return ImportExportCommands::menuExport(store, exporter, dialogs); };
        QCOMPARE(run(), ImportExportCommands::Outcome::Cancelled);
        // The first run must end before the save panel, whose only answer is needed by the second
        // run.
        QVERIFY(dialogs.savePanelNames.isEmpty());
        QCOMPARE(run(), ImportExportCommands::Outcome::Failed);
        QCOMPARE(dialogs.alerts.size(), 3);
        QVERIFY(dialogs.alerts.last().message.contains(QStringLiteral("folder.ics")));
    }
};

QTEST_MAIN(TestCalendarExport)
#include "tst_calendarexport.moc"
