/*
 * Runs the import and export commands against a store holding one birthday, with scripted dialogs
 * in place of real ones. A test queues the answers the dialogs will give, calls the command, and
 * then checks its outcome, the recorded alerts and panels, the files and the store. All of these
 * objects are built anew before every test and every table row, so nothing carries over. Whatever
 * the script did not foresee is collected by the dialogs and fails the test during cleanup.
 */
#include "../store/storetestsupport.h"
#include "importexport/exporters.h"
#include "importexport/importexportcommands.h"
#include "importexporttestsupport.h"
#include "model/birthday.h"
#include "platform/localization.h"
#include "scripteddialogs.h"
#include "store/qmevents.h"
#include "testenvironment.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using Outcome = ImportExportCommands::Outcome;

namespace {
// The flag makes the encoder put the byte-order mark FF FE in front of the text, by which the
// import can tell the encoding.
QByteArray utf16WithMark(const QString& text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder(text);
}
} // namespace

class TestImportExportCommands : public QObject
{
    Q_OBJECT

    TextExporter m_text;

private:
    std::unique_ptr<ScopedSettings> m_settings;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QMEvents> m_store;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // Holds one entry per call of the showImported hook, so a test can tell both whether it was
    // called and with which events.
    QList<QMEventList> m_shown;

    // The C locale keeps the reading of dates independent of the machine. The hook captures this,
    // so it must not be used after the test object is gone.
    ImportExportCommands::ImportHooks hooks()
    {
        ImportExportCommands::ImportHooks h;
        h.showImported = [this](const QMEventList& list) { m_shown.append(list); };
        h.locale = QLocale::c();
        return h;
    }

    // The name is the same every time, so a second call within one test overwrites the first file.
    QString file(const QByteArray& bytes)
    {
        const QString path = m_dir->filePath(QStringLiteral("input.txt"));
        writeBytes(path, bytes);
        return path;
    }

    void acceptOpen(const QString& path) { m_dialogs->openPanelAnswers.append({true, path}); }

private Q_SLOTS:
    void initTestCase() { Localization::install(QLocale(QLocale::English)); }
    void cleanupTestCase() { Localization::uninstall(); }

    void init()
    {
        m_settings = std::make_unique<ScopedSettings>();
        m_dir = std::make_unique<QTemporaryDir>();
        m_store =
            std::make_unique<QMEvents>(false, QMEvents::Parts{m_settings->store(), testHub(),
                                                              std::make_shared<FakeAddressBook>()});
        // Leaves the store not dirty, which the tests that check dirty() afterwards rely on.
        m_store->setEvents({Birthday::birthdayWithName(QStringLiteral("Ada Example"),
                                                       DateComponents(1977, 5, 3), true, false)});
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_shown.clear();
    }
    void cleanup()
    {
        // Checked here so that it holds for every test without being repeated in each.
        QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->unexpected.join(", ")));
        // Taken down in the reverse order of init, since the store was built on the settings and
        // must go before them.
        m_dialogs.reset();
        m_store.reset();
        m_dir.reset();
        m_settings.reset();
    }

    void exportNeedsAnEvent()
    {
        QVERIFY(ImportExportCommands::canExport(*m_store));
        m_store->setEvents({});
        QVERIFY(!ImportExportCommands::canExport(*m_store));
    }

    void exportWritesTheChosenFile()
    {
        const QString path = m_dir->filePath(QStringLiteral("out.txt"));
        m_dialogs->savePanelAnswers.append({true, path});
        QCOMPARE(ImportExportCommands::menuExport(*m_store, m_text, *m_dialogs), Outcome::Done);
        QCOMPARE(m_dialogs->savePanelNames, QStringList{"Exported birthdays.txt"});
        QCOMPARE(m_dialogs->panelTitles, QStringList{"Export Birthdays"});
        QVERIFY(m_dialogs->alerts.isEmpty());
        // Name and date are separated by a tab, and no line break follows the last birthday.
        QCOMPARE(readBytes(path), QByteArray("Ada Example\t1977-05-03"));
        // Exporting only reads the store, so it must not leave anything to be saved.
        QVERIFY(!m_store->dirty());
    }

    void cancelledExportWritesAndSaysNothing()
    {
        // The panel hands over a path although it was cancelled; the path must be ignored.
        m_dialogs->savePanelAnswers.append({false, m_dir->filePath(QStringLiteral("out.txt"))});
        QCOMPARE(ImportExportCommands::menuExport(*m_store, m_text, *m_dialogs), Outcome::Cancelled);
        QVERIFY(m_dialogs->alerts.isEmpty());
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("out.txt"))));
    }

    void failedExportShowsTheErrorAlert()
    {
        // The folder "missing" does not exist, so the file cannot be created there.
        m_dialogs->savePanelAnswers.append(
            {true, m_dir->filePath(QStringLiteral("missing/out.txt"))});
        m_dialogs->alertAnswers.append(0);
        LogCapture log;
        QCOMPARE(ImportExportCommands::menuExport(*m_store, m_text, *m_dialogs), Outcome::Failed);
        QCOMPARE(m_dialogs->alerts.size(), 1);
        const Dialogs::Alert& alert = m_dialogs->alerts.first();
        QCOMPARE(alert.title, QStringLiteral("Error"));
        // Only the beginning is compared, because the text that follows comes from the system and
        // differs between platforms.
        QVERIFY(alert.message.startsWith(
            QStringLiteral("Could not export birthdays. An unknown error occured.\n\n"
                           "The system reported: ")));
        QCOMPARE(int(alert.style), int(Dialogs::AlertStyle::Warning));
        QVERIFY(alert.buttons.isEmpty());
        QCOMPARE(m_dialogs->beeps, 0);
    }

    void importAddsSelectsAndCounts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("imported");
        QTest::addColumn<QString>("message");

        // Name and date may come in either order. The line with "?-12-24" and the one without a
        // tab are the two that fail, and the line break at the end adds no further line to the
        // count.
        QTest::newRow("some lines not interpreted")
            << QByteArray("Bo\t1980-02-29\r\n12-24\tCy\r\n?-12-24\tDee\r\nno tab\r\n")
            << QStringList{"Bo|1980-02-29", "Cy|--12-24"}
            << "2 birthdays were successfully imported. However, 2 lines in the input file could "
               "not be interpreted.";
        // One birthday and one bad line, so both sentences must use the singular.
        QTest::newRow("one of each")
            << QByteArray("Bo\t1980-02-29\nA\tB") << QStringList{"Bo|1980-02-29"}
            << "1 birthday was successfully imported. However, 1 line in the input file could "
               "not be interpreted.";
        // The blank line is not counted as one that could not be interpreted.
        QTest::newRow("all interpreted")
            << QByteArray("Bo\t1980-02-29\n\n") << QStringList{"Bo|1980-02-29"}
            << "1 birthday was successfully imported.";
        // An empty file is no error: the outcome is still Done, with the usual alert and a count
        // of 0.
        QTest::newRow("empty file")
            << QByteArray() << QStringList{} << "0 birthdays were successfully imported.";
        QTest::newRow("nothing interpretable")
            << QByteArray("?-12-24\tDee\n") << QStringList{}
            << "0 birthdays were successfully imported. However, 1 line in the input file could "
               "not be interpreted.";
        QTest::newRow("UTF-16 with mark")
            << utf16WithMark(QStringLiteral("Zoë\t24.12.1977\n")) << QStringList{"Zoë|1977-12-24"}
            << "1 birthday was successfully imported.";
    }

    void importAddsSelectsAndCounts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, imported);
        QFETCH(QString, message);
        // Taken before the import so that the list can be split afterwards: the old events must
        // come first and unchanged, and whatever follows them is what was added.
        const QMEventList before = m_store->events();
        acceptOpen(file(bytes));
        m_dialogs->alertAnswers.append(0);
        QCOMPARE(ImportExportCommands::menuImport(*m_store, *m_dialogs, hooks()), Outcome::Done);

        QCOMPARE(m_dialogs->openPanels, 1);
        QCOMPARE(m_dialogs->panelTitles, QStringList{"Import Birthdays"});
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QCOMPARE(m_dialogs->alerts.first().title, QStringLiteral("Import successful"));
        QCOMPARE(m_dialogs->alerts.first().message, message);
        const QMEventList after = m_store->events();
        QCOMPARE(after.mid(0, before.size()), before);
        const QMEventList added = after.mid(before.size());
        QCOMPARE(describe(added), imported);
        // Nothing imported leaves the list as it was, unchanged and not to be saved.
        QCOMPARE(m_store->dirty(), !imported.isEmpty());
        // The hook is left alone when nothing came in; otherwise it is called exactly once, with
        // just the new events.
        if (imported.isEmpty())
            QVERIFY(m_shown.isEmpty());
        else
            QCOMPARE(m_shown, QList<QMEventList>{added});
    }

    void unreadableFileChangesNothing()
    {
        acceptOpen(m_dir->filePath(QStringLiteral("missing.txt")));
        m_dialogs->alertAnswers.append(0);
        LogCapture log;
        QCOMPARE(ImportExportCommands::menuImport(*m_store, *m_dialogs, hooks()), Outcome::Failed);
        QCOMPARE(m_dialogs->alerts.size(), 1);
        // The alert names the file without its folder.
        QCOMPARE(m_dialogs->alerts.first().title,
                 QStringLiteral("The file “missing.txt” couldn’t be opened because there is no "
                                "such file."));
        QCOMPARE(m_dialogs->alerts.first().message, QStringLiteral("The file doesn’t exist."));
        QCOMPARE(m_store->count(), 1);
        QVERIFY(!m_store->dirty());
        QVERIFY(m_shown.isEmpty());
    }

    void cancelledPanelDoesNothing()
    {
        m_dialogs->openPanelAnswers.append({false, QString()});
        QCOMPARE(ImportExportCommands::menuImport(*m_store, *m_dialogs, hooks()),
                 Outcome::Cancelled);
        QVERIFY(m_dialogs->alerts.isEmpty());
        QCOMPARE(m_store->count(), 1);
    }

    void cancelledProgressChangesAndSaysNothing()
    {
        QByteArray bytes;
        // The file has to be long enough for progress to be reported at least three times, or the
        // import would finish before it could be cancelled.
        for (int i = 0; i < 20000; ++i)
            bytes += "Person " + QByteArray::number(i) + "\t1977-05-03\n";
        auto h = hooks();
        int calls = 0;
        // Returns true for the first two calls and false for the third, which asks the import to
        // stop.
        h.progress = [&](qint64, qint64) { return ++calls < 3; };
        LogCapture log;
        QCOMPARE(ImportExportCommands::importFileAtPath(file(bytes), *m_store, *m_dialogs, h),
                 Outcome::Cancelled);
        // No further report may come after the one that was refused.
        QCOMPARE(calls, 3);
        QVERIFY(m_dialogs->alerts.isEmpty());
        // Still just the birthday from init: lines read before the cancellation must not reach the
        // store.
        QCOMPARE(m_store->count(), 1);
        QVERIFY(!m_store->dirty());
        QVERIFY(m_shown.isEmpty());
    }

    void alertsInGerman()
    {
        Localization::install(QLocale(QLocale::German, QLocale::Germany));
        const auto result = ImportExportCommands::importResultAlert(1, 2);
        // With no reason given, the message ends after the general sentence and leaves out the
        // part with the system's report.
        const auto failed = ImportExportCommands::exportFailedAlert(QString());
        const QString name = TextExporter().suggestedName();
        const QString label = ImportExportCommands::progressLabel();
        // English is put back before the first comparison, because a failing QCOMPARE leaves the
        // function at once and later tests would then run in German.
        Localization::install(QLocale(QLocale::English));
        QCOMPARE(result.title, QStringLiteral("Import erfolgreich"));
        QCOMPARE(result.message,
                 QStringLiteral("1 Geburtstag wurde erfolgreich importiert. Allerdings konnten 2 "
                                "Zeilen der Eingabedatei nicht interpretiert werden."));
        QCOMPARE(failed.title, QStringLiteral("Fehler"));
        QCOMPARE(failed.message, QStringLiteral("Die Geburtstage konnten nicht exportiert werden. "
                                                "Ein unbekannter Fehler ist aufgetreten."));
        QCOMPARE(name, QStringLiteral("Exportierte Geburtstage.txt"));
        QCOMPARE(label, QStringLiteral("Geburtstage werden importiert …"));
    }
};

QTEST_GUILESS_MAIN(TestImportExportCommands)
#include "tst_importexportcommands.moc"
