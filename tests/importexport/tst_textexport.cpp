/*
 * Checks that TextExport turns a list of events into UTF-8 lines of name, tab and date, and that
 * writing a file either replaces the target completely or leaves it alone. A data-driven test
 * holds one set of expected bytes against the byte, string and file forms, another test reads an
 * export back through QMImporter. Failures are provoked with a lowered file size limit and with a
 * missing folder. init gives each test its own settings and temporary directory, which cleanup
 * removes again.
 */
#include "../store/storetestsupport.h"
#include "importexport/qmimporter.h"
#include "importexport/textexport.h"
#include "importexporttestsupport.h"
#include "model/birthday.h"
#include "settings/settingskeys.h"
#include "testenvironment.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

// QTest::addColumn and QFETCH look up the column type as a metatype, so the list type must be
// declared before the tests use it.
Q_DECLARE_METATYPE(QMEventList)

namespace {

// Passes the components on unchecked, so a test can ask for an undefined year or for 31 February.
QMEventPtr birthday(const QString& name, qint64 year, qint64 month, qint64 day)
{
    return Birthday::birthdayWithName(name, DateComponents(year, month, day), true, false);
}

// Every date is valid and has a year, so an import can read each line: number 59 gets 1950+9,
// month 1+11 and day 1+3, which is 1959-12-04. The number keeps the names distinct.
QMEventList manyBirthdays(int count)
{
    QMEventList list;
    for (int i = 0; i < count; ++i)
        list.append(birthday(QStringLiteral("Person number %1").arg(i), 1950 + i % 50, 1 + i % 12,
                             1 + i % 28));
    return list;
}

// Makes every write of this process beyond `bytes` fail, as a full disk does, while it lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // A write past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // lets the write return an error that the code under test can handle.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered. The hard limit stays, so an unprivileged process may
        // raise the soft one again in the destructor.
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the handler comes back, so no write in between can meet the
        // low limit with the fatal default action.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    bool isActive() const { return m_active; }

private:
    rlimit m_saved{};
    void (*m_previousHandler)(int) = nullptr;
    bool m_active = false;
};

} // namespace

class TestTextExport : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init can build new ones for every test function and data row.
    std::unique_ptr<ScopedSettings> m_settings;
    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    void init()
    {
        m_settings = std::make_unique<ScopedSettings>();
        m_dir = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        m_dir.reset();
        m_settings.reset();
    }

    void text_data()
    {
        QTest::addColumn<QMEventList>("events");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("one birthday, no line feed after it")
            << QMEventList{birthday("Ada Example", 1977, 5, 3)}
            << QByteArray("Ada Example\t1977-05-03");
        QTest::newRow("no year") << QMEventList{birthday("Bo Example", DateComponents::Undefined,
                                                         12, 24)}
                                 << QByteArray("Bo Example\t?-12-24");
        QTest::newRow("lines in the list's order, joined by line feeds")
            << QMEventList{birthday("Cy", 1990, 1, 2), birthday("Ada", 1977, 5, 3),
                           birthday("Bo", DateComponents::Undefined, 12, 24)}
            << QByteArray("Cy\t1990-01-02\nAda\t1977-05-03\nBo\t?-12-24");
        QTest::newRow("year padded to four digits")
            << QMEventList{birthday("Old", 77, 1, 9)} << QByteArray("Old\t0077-01-09");
        // A date that is normalised on the way out would come out as 1977-03-03 here.
        QTest::newRow("stored date, not a corrected one")
            << QMEventList{birthday("Feb", 1977, 2, 31)} << QByteArray("Feb\t1977-02-31");
        QTest::newRow("address-book events as well")
            << QMEventList{birthday("Ada", 1977, 5, 3),
                           std::make_shared<FakeAddressBookEvent>("Dee", DateComponents(1980, 7, 8),
                                                                  AnniversaryType)}
            << QByteArray("Ada\t1977-05-03\nDee\t1980-07-08");
        // The letter ü is U+00FC, in UTF-8 the bytes C3 BC. The second escape ends before the r
        // because r is no hex digit; a letter from a to f there would be taken into it.
        QTest::newRow("UTF-8 without a mark") << QMEventList{birthday("Jürgen", 1977, 5, 3)}
                                              << QByteArray("J\xC3\xBCrgen\t1977-05-03");
        // Eight separators stand between nine letters, and each becomes exactly one space, so a
        // name can neither add a field nor start a new line.
        QTest::newRow("tabs and newline characters in a name become spaces")
            << QMEventList{birthday(QStringLiteral("A\tB\nC\rD\u2028E\u0085F\u2029G\vH\fI"), 1977,
                                    5, 3)}
            << QByteArray("A B C D E F G H I\t1977-05-03");
        QTest::newRow("empty list") << QMEventList{} << QByteArray();
    }

    void text()
    {
        QFETCH(QMEventList, events);
        QFETCH(QByteArray, bytes);
        QCOMPARE(TextExport::utf8(events), bytes);
        QCOMPARE(TextExport::text(events), QString::fromUtf8(bytes));
        const QString path = m_dir->filePath(QStringLiteral("export.txt"));
        QVERIFY(TextExport::writeFile(path, events));
        // Compared as raw bytes, so a converted line end or an added final one would show.
        QCOMPARE(readBytes(path), bytes);
    }

    void nicknameIsExportedWhenUsed()
    {
        auto b = Birthday::birthdayWithName(QStringLiteral("Robert"), DateComponents(1977, 5, 3),
                                            true, false);
        b->setNickname(QStringLiteral("Bob"));
        m_settings->store().setBool(true, Keys::UseNickname);
        // As a store over these settings lends them.
        const EventSettings eventSettings = EventSettings::of(m_settings->store());
        b->setEventSettings(&eventSettings);
        QCOMPARE(TextExport::utf8({b}), QByteArray("Bob\t1977-05-03"));
    }

    // What the export writes, the import reads back: every birthday with a year, and a name
    // with a tab as the one with a space; those without a year are counted as not read.
    void roundTrip()
    {
        QMEventList events = manyBirthdays(200);
        events.append(birthday(QStringLiteral("Tab\tin name"), 1977, 5, 3));
        // 1980 is a leap year, so this day exists and has to survive the import.
        events.append(birthday(QStringLiteral("Line\nbreak"), 1980, 2, 29));
        events.append(birthday(QStringLiteral("No year"), DateComponents::Undefined, 12, 24));
        const QString path = m_dir->filePath(QStringLiteral("round.txt"));
        QVERIFY(TextExport::writeFile(path, events));

        // The C locale is passed in so that the reading does not hang on the locale of the
        // machine.
        const QMImporter importer = QMImporter::fromFile(path, QLocale::c());
        QVERIFY(importer.error().isNull());
        // Only the 200 generated events are described from the originals. The next two names are
        // written out because the export changes them.
        QStringList expected = describe(events.first(200));
        expected << "Tab in name|1977-05-03"
                 << "Line break|1980-02-29";
        QCOMPARE(describe(importer.importedBirthdays()), expected);
        // 203 events must give 203 lines: a line break kept in a name would raise the count.
        QCOMPARE(importer.nonEmptyLineCount(), events.size());
        QCOMPARE(importer.uninterpretedLineCount(), 1);
    }

    void replacesAnExistingFile()
    {
        const QString path = m_dir->filePath(QStringLiteral("export.txt"));
        // The old content is far longer than the 14 new bytes, so a file overwritten without being
        // cut would keep a tail of x.
        QVERIFY(writeBytes(path, QByteArray(100000, 'x')));
        QVERIFY(TextExport::writeFile(path, {birthday("Ada", 1977, 5, 3)}));
        QCOMPARE(readBytes(path), QByteArray("Ada\t1977-05-03"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"export.txt"});
    }

    // The disk fills up while the text is written: small texts fail when they are flushed,
    // large ones while they are written. Either way the old file stays as it was and no
    // temporary file is left behind.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("count");
        // Forty lines come to 1109 bytes, just above the size the test asks for; 20000 lines come
        // to about 609 kB.
        QTest::newRow("fails on flush") << 40;
        QTest::newRow("fails on write") << 20000;
    }

    void fullDiskKeepsTheOldFile()
    {
        QFETCH(int, count);
        const QString path = m_dir->filePath(QStringLiteral("export.txt"));
        const QByteArray old("Old\t1900-01-01");
        QVERIFY(writeBytes(path, old));
        const QMEventList events = manyBirthdays(count);
        QVERIFY(TextExport::utf8(events).size() > 1024);
        LogCapture log;
        QString reason;
        // Starts as true so that the check below passes only if writeFile really returned false.
        bool written = true;
        {
            // The limit covers every regular file the process writes, so the block ends it before
            // the results are checked and reported.
            FileSizeLimit limit(512);
            QVERIFY(limit.isActive());
            written = TextExport::writeFile(path, events, &reason);
        }
        QVERIFY(!written);
        QVERIFY(!reason.isEmpty());
        QCOMPARE(readBytes(path), old);
        // Hidden files are listed too, since a temporary file may have a name that starts with a
        // dot.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"export.txt"});
        QVERIFY(log.contains(QStringLiteral("Exporter::writeFile: could not write")));
    }

    void unwritableFolderFails()
    {
        LogCapture log;
        QString reason;
        // The folder "missing" is never created, so no file can be opened there.
        QVERIFY(!TextExport::writeFile(m_dir->filePath(QStringLiteral("missing/export.txt")),
                                       {birthday("Ada", 1977, 5, 3)}, &reason));
        QVERIFY(!reason.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTextExport)
#include "tst_textexport.moc"
