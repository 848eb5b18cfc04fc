/*
 * Feeds small texts and files to QMImporter, BirthdayDateReader and TextDecoding::decode and
 * checks the birthdays, line counts, encodings, errors and progress calls that come out. A slot
 * whose name ends in _data fills a table, and QTest runs the slot of the same name without that
 * ending once for each row. Expected birthdays are written as "name|date", the form that describe
 * returns, and a date without a year begins with "--". The tests that need a file use one
 * temporary folder, while the settings are made anew for each row.
 */
#include "importexport/birthdaydatereader.h"
#include "importexport/qmimporter.h"
#include "importexporttestsupport.h"
#include "testenvironment.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using Encoding = TextDecoding::Encoding;
// The tables below have columns of this type, and addColumn and QFETCH handle their values through
// Qt's meta types.
Q_DECLARE_METATYPE(Encoding)

class TestTextImport : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init and cleanup can begin and end it around each row instead of
    // once for the whole class.
    std::unique_ptr<ScopedSettings> m_settings;
    // Lives as long as the test object, so a file written for one row is still there for the next.
    // No test may write missing.txt here, since one row relies on its absence.
    QTemporaryDir m_dir;

private Q_SLOTS:
    // QTest calls this before each test function and again before each row of a table, so no
    // setting passes from one row to another.
    void init() { m_settings = std::make_unique<ScopedSettings>(); }
    void cleanup() { m_settings.reset(); }

    // The last two columns differ in what they count: nonEmptyLines leaves out empty pieces, while
    // lines counts each piece between newline characters, so a text with n of these characters has
    // n + 1 pieces.
    void linesAndFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("birthdays");
        QTest::addColumn<int>("nonEmptyLines");
        QTest::addColumn<int>("lines");

        // Shared by the next two rows, since the order of the two fields must make no difference
        // to the result.
        const QStringList ada{QStringLiteral("Ada Example|1977-05-03")};
        QTest::newRow("date first") << "1977-05-03\tAda Example" << ada << 1 << 1;
        QTest::newRow("name first") << "Ada Example\t1977-05-03" << ada << 1 << 1;
        // The second field would read as a date too. As the first one is taken, "12-24" is left
        // over and becomes the name.
        QTest::newRow("both fields dates: the first is the date")
            << "1977-05-03\t12-24" << QStringList{"12-24|1977-05-03"} << 1 << 1;
        QTest::newRow("month and day") << "Bo\t12-24" << QStringList{"Bo|--12-24"} << 1 << 1;
        QTest::newRow("day and month") << "Bo\t24.12." << QStringList{"Bo|--12-24"} << 1 << 1;
        QTest::newRow("day, month, year")
            << "Bo\t24.12.1977" << QStringList{"Bo|1977-12-24"} << 1 << 1;
        QTest::newRow("12-24-1977 is month and day; the rest is not looked at")
            << "Bo\t12-24-1977" << QStringList{"Bo|--12-24"} << 1 << 1;
        // Here the fixed form lets 31 February through, whereas the US form in localeForms refuses
        // 2/31/1977.
        QTest::newRow("1977-02-31: the day is not checked against the month")
            << "Bo\t1977-02-31" << QStringList{"Bo|1977-02-31"} << 1 << 1;
        QTest::newRow("one-digit month and day")
            << "Bo\t1977-5-3" << QStringList{"Bo|1977-05-03"} << 1 << 1;
        // The C library reads up to four digits for the year, so 77 is the year 77.
        QTest::newRow("two-digit year of the fixed form")
            << "Bo\t3.5.77" << QStringList{"Bo|0077-05-03"} << 1 << 1;
        // The blank before the date does not stop it from being read, and the name keeps both of
        // its blanks.
        QTest::newRow("fields are not trimmed")
            << " 1977-05-03\t Ada " << QStringList{" Ada |1977-05-03"} << 1 << 1;
        // The tab alone makes two fields, so a name of no characters still gives a birthday.
        QTest::newRow("empty name") << "\t1977-05-03" << QStringList{"|1977-05-03"} << 1 << 1;
        // The line has text but gives no birthday, so it adds 1 to the uninterpreted count.
        QTest::newRow("?-12-24, as exported without a year, is not interpretable")
            << "Bo\t?-12-24" << QStringList{} << 1 << 1;
        QTest::newRow("month 13") << "Bo\t1977-13-01" << QStringList{} << 1 << 1;
        QTest::newRow("three fields, though the first two make a birthday")
            << "1977-05-03\tAda\tExample" << QStringList{} << 1 << 1;
        QTest::newRow("no tab") << "Ada Example 1977-05-03" << QStringList{} << 1 << 1;
        QTest::newRow("neither field a date") << "Ada\tExample" << QStringList{} << 1 << 1;
        // Blanks are not stripped before the line is judged: it counts as non-empty, and having no
        // tab it also counts as uninterpreted.
        QTest::newRow("a line of blanks is a line") << "   " << QStringList{} << 1 << 1;
        // The text is empty but not null. A null QString gives 0 lines instead, as
        // noTextHasNoLines shows.
        QTest::newRow("empty text: one empty piece") << "" << QStringList{} << 0 << 1;
        // CR and LF each end a piece, so six newline characters give seven pieces: three with
        // text, the three empty ones between CR and LF, and the empty one after the last LF. Bo's
        // line is the one without a birthday, 3 - 2 = 1.
        QTest::newRow("Windows line ends: the pieces between CR and LF are no lines")
            << "Ada\t1977-05-03\r\nBo\t?-12-24\r\nCy\t12-24\r\n"
            << QStringList{"Ada|1977-05-03", "Cy|--12-24"} << 3 << 7;
        QTest::newRow("old Mac line ends")
            << "A\t1-2\rB\t3-4" << QStringList{"A|--01-02", "B|--03-04"} << 2 << 2;
        // Seven different characters separate the eight lines: LF, VT, FF, CR, U+0085, U+2028 and
        // U+2029. A reader that knew only CR and LF would find lines with too many tabs here.
        QTest::newRow("every newline character ends a line")
            << QStringLiteral("A\t1-1\nB\t2-2\vC\t3-3\fD\t4-4\rE\t5-5\u0085F\t6-6\u2028G\t7-7"
                              "\u2029H\t8-8")
            << QStringList{"A|--01-01", "B|--02-02", "C|--03-03", "D|--04-04",
                           "E|--05-05", "F|--06-06", "G|--07-07", "H|--08-08"}
            << 8 << 8;
        // Four newlines make five pieces, and only the middle one has text.
        QTest::newRow("blank lines between") << "\n\nA\t1-1\n\n"
                                             << QStringList{"A|--01-01"} << 1 << 5;
    }

    void linesAndFields()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, birthdays);
        QFETCH(int, nonEmptyLines);
        QFETCH(int, lines);
        // The locale is given outright so that the one set on the machine has no say in how the
        // dates are read.
        const QMImporter importer(text, QLocale::c());
        QCOMPARE(describe(importer.importedBirthdays()), birthdays);
        QCOMPARE(importer.nonEmptyLineCount(), nonEmptyLines);
        // Each non-empty line either gives one birthday or is counted as uninterpreted; nothing is
        // dropped silently and nothing is counted twice.
        QCOMPARE(importer.uninterpretedLineCount(), nonEmptyLines - birthdays.size());
        QCOMPARE(importer.lineCount(), lines);
        QVERIFY(importer.error().isNull());
        QVERIFY(!importer.cancelled());
    }

    void noTextHasNoLines()
    {
        // The braces matter: with round ones, importer(QString()) would declare a function instead
        // of an object.
        const QMImporter importer{QString()};
        QCOMPARE(importer.lineCount(), 0);
        QVERIFY(importer.importedBirthdays().isEmpty());
    }

    // What the fixed forms leave over goes to the locale's forms, which must match the whole
    // text and a real day.
    void localeForms_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("date");

        QTest::newRow("US year, month, day") << "en_US"
                                             << "12/24/1977"
                                             << "1977-12-24";
        // The locale's form puts 77 into the twentieth century, while the fixed form in "3.5.77"
        // above takes it as the year 77.
        QTest::newRow("US two-digit year") << "en_US"
                                           << "12/24/77"
                                           << "1977-12-24";
        QTest::newRow("US month and day") << "en_US"
                                          << "12/24"
                                          << "--12-24";
        // Reading this by filling in a year such as 1900, which has no 29 February, would lose the
        // date. The day has to be judged without a particular year.
        QTest::newRow("US 29 February without a year") << "en_US"
                                                       << "2/29"
                                                       << "--02-29";
        QTest::newRow("US 30 February") << "en_US"
                                        << "2/30"
                                        << "";
        QTest::newRow("US 31 February 1977") << "en_US"
                                             << "2/31/1977"
                                             << "";
        QTest::newRow("US trailing text") << "en_US"
                                          << "12/24/1977 party"
                                          << "";
        // A month of 24 is refused; the reader does not try swapping day and month to rescue the
        // text.
        QTest::newRow("US order is not the German one") << "en_US"
                                                        << "24/12/1977"
                                                        << "";
        QTest::newRow("German without the last dot") << "de_DE"
                                                     << "24.12"
                                                     << "--12-24";
        QTest::newRow("fixed form wins over the locale") << "en_US"
                                                         << "12-24"
                                                         << "--12-24";
        QTest::newRow("a name is no date") << "de_DE"
                                           << "Ada Example"
                                           << "";
        QTest::newRow("empty") << "en_US"
                               << ""
                               << "";
    }

    // Checks the reader alone, then the birthday it makes from the same text, so that the two ways
    // cannot drift apart.
    void localeForms()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, date);
        BirthdayDateReader reader{QLocale(locale)};
        const auto read = reader.read(text);
        // A refused text is compared as a null string. That equals the empty date in the table,
        // because QString's == does not tell null from empty.
        QCOMPARE(read ? read->toString() : QString(), date);
        if (read) {
            // The date must bring its calendar along, since day and month numbers mean nothing
            // definite without one.
            QVERIFY(read->calendar && read->calendar->isGregorian());
            auto birthday = reader.birthdayWithName(QStringLiteral("Bo"), text, true, false);
            QVERIFY(birthday);
            QCOMPARE(birthday->dateComponents()->toString(), date);
        }
    }

    void importedBirthdaysAreActiveUnlockedListFileBirthdays()
    {
        // One line has a fixed-form date after the name, the other a US date before it, so both
        // ways of reading pass through one importer.
        const QMImporter importer(QStringLiteral("Ada\t1977-05-03\n12/24\tBo"),
                                  QLocale(QStringLiteral("en_US")));
        QCOMPARE(describe(importer.importedBirthdays()),
                 (QStringList{"Ada|1977-05-03", "Bo|--12-24"}));
        for (const QMEventPtr& b : importer.importedBirthdays())
            QCOMPARE(b->storeLocation(), quint32(ListFileLocation));
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<bool>("logged");

        // The three accented letters exist in Latin-1, so the text can be written in each encoding
        // of the table. The second line cannot be interpreted, which gives each row an
        // uninterpreted count of 1.
        const QString line = QStringLiteral("Jürgen Ünal\t1977-05-03\nZoë\t?-12-24");
        const QByteArray utf8 = line.toUtf8();
        // The encoder writes a byte order mark only because of the WriteBom flag. Its call returns
        // a lazy object that refers to the encoder, so the conversion to QByteArray has to happen
        // before the lambda ends.
        auto encoded = [&](QStringConverter::Encoding e) {
            QStringEncoder encoder(e, QStringConverter::Flag::WriteBom);
            return QByteArray(encoder(line));
        };
        QTest::newRow("UTF-8") << utf8 << Encoding::Utf8 << false;
        QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF" + utf8 << Encoding::Utf8WithBom << false;
        QTest::newRow("UTF-16LE with mark")
            << encoded(QStringConverter::Utf16LE) << Encoding::Utf16LE << false;
        QTest::newRow("UTF-16BE with mark")
            << encoded(QStringConverter::Utf16BE) << Encoding::Utf16BE << false;
        QTest::newRow("UTF-32LE with mark")
            << encoded(QStringConverter::Utf32LE) << Encoding::Utf32LE << false;
        QTest::newRow("UTF-32BE with mark")
            << encoded(QStringConverter::Utf32BE) << Encoding::Utf32BE << false;
        // Without a mark the bytes are first tried as UTF-8. Here ü is the single byte FC, which
        // cannot occur in UTF-8, so the importer falls back to Latin-1 and says so in the log.
        QTest::newRow("Latin-1") << line.toLatin1() << Encoding::Latin1 << true;
    }

    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Encoding, encoding);
        QFETCH(bool, logged);
        const QString path = m_dir.filePath(QStringLiteral("encoded.txt"));
        QVERIFY(writeBytes(path, bytes));
        // Has to exist before the file is read, because the message about Latin-1 is logged during
        // the reading.
        LogCapture log;
        const QMImporter importer = QMImporter::fromFile(path, QLocale::c());
        QVERIFY(importer.error().isNull());
        QCOMPARE(importer.encoding(), encoding);
        QCOMPARE(describe(importer.importedBirthdays()),
                 QStringList{QStringLiteral("Jürgen Ünal|1977-05-03")});
        QCOMPARE(importer.uninterpretedLineCount(), 1);
        // Compared both ways: the message must come for Latin-1 and must stay away for the other
        // encodings.
        QCOMPARE(log.contains(QStringLiteral("read as Latin-1")), logged);
    }

    // With a mark the encoding is known, so bad bytes are replaced rather than read as Latin-1.
    void invalidTextAfterAMarkIsReplacedAndLogged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Encoding>("encoding");
        // The literal is split after the mark because a hex escape swallows each hex digit that
        // follows it, and A is one. The stray byte FF at the end is what makes the text invalid.
        QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF"
                                             "A\t1-2\xFF")
                               << Encoding::Utf8WithBom;
        // The length is given because the zero bytes would otherwise end the string: 2 for the
        // mark, 4 and 4 for the next parts and 1 for the lone "2", 11 in all. That last byte is
        // half a character. The literal is split before the digits since a zero escape followed by
        // 1 or 2 would be read as one octal number.
        QTest::newRow("UTF-16, odd length") << QByteArray("\xFF\xFE"
                                                          "A\0\t\0"
                                                          "1\0-\0"
                                                          "2",
                                                          11)
                                            << Encoding::Utf16LE;
        // The last four bytes are 0x00110000 in little-endian order, one more than the highest
        // code point. The mark begins with the two bytes of the UTF-16LE mark, so the longer one
        // has to be recognized first.
        QTest::newRow("UTF-32, beyond U+10FFFF") << QByteArray("\xFF\xFE\0\0"
                                                               "A\0\0\0"
                                                               "\0\0\x11\0",
                                                               12)
                                                 << Encoding::Utf32LE;
    }

    // Calls decode directly; no file is read, and the name passed in serves to identify the text
    // in the log.
    void invalidTextAfterAMarkIsReplacedAndLogged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Encoding, encoding);
        LogCapture log;
        const auto decoded = TextDecoding::decode(bytes, QStringLiteral("bad.txt"));
        QCOMPARE(decoded.encoding, encoding);
        QVERIFY(decoded.hadInvalidBytes);
        // Starting with A also shows that the mark itself is not left in the text.
        QVERIFY(decoded.text.startsWith(u'A'));
        QVERIFY(decoded.text.contains(QChar::ReplacementCharacter));
        QVERIFY(log.contains(QStringLiteral("bad.txt is not valid")));
    }

    void unreadableFileGivesTheErrorAndNoLines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("code");
        QTest::newRow("missing") << "missing.txt" << qint64(CocoaError::FileReadNoSuchFile);
        // The path is that of the temporary folder itself, which exists but cannot be read as a
        // file, so the code differs from that of a missing one.
        QTest::newRow("folder") << "." << qint64(CocoaError::FileReadUnknown);
    }

    // A failed read still returns an importer, carrying the error. Its line count is 0, as for a
    // null text, and not the 1 that an empty file's text would give.
    void unreadableFileGivesTheErrorAndNoLines()
    {
        QFETCH(QString, name);
        QFETCH(qint64, code);
        LogCapture log;
        const QMImporter importer = QMImporter::fromFile(m_dir.filePath(name));
        QCOMPARE(importer.error().code, code);
        QVERIFY(!importer.error().localizedDescription.isEmpty());
        QCOMPARE(importer.lineCount(), 0);
        QVERIFY(importer.importedBirthdays().isEmpty());
    }

    // The callback gets the position and the total, and returns true to let the import go on.
    void progressIsReportedSeldomAndInOrder()
    {
        QString text;
        const int lines = 10000;
        for (int i = 0; i < lines; ++i)
            text += QStringLiteral("Person %1\t1977-05-03\n").arg(i);
        QList<QPair<qint64, qint64>> calls;
        const QMImporter importer(text, QLocale::c(), [&](qint64 done, qint64 total) {
            calls.append({done, total});
            return true;
        });
        QCOMPARE(importer.importedBirthdays().size(), lines);
        QVERIFY(calls.size() >= 3);
        // The number of calls may grow with the lines divided by the interval, not with the lines
        // themselves. The 3 leaves room for the calls at the start and the end.
        QVERIFY(calls.size() <= lines / QMImporter::ProgressInterval + 3);
        // Progress is measured in characters of the text, not in lines, and the first call comes
        // before anything has been read.
        QCOMPARE(calls.first(), (QPair<qint64, qint64>(0, text.size())));
        QCOMPARE(calls.last(), (QPair<qint64, qint64>(text.size(), text.size())));
        // Strictly rising, so the call that reports the end must not repeat a position already
        // given.
        for (int i = 1; i < calls.size(); ++i)
            QVERIFY(calls.at(i).first > calls.at(i - 1).first);
    }

    void cancellingLeavesNoBirthdays_data()
    {
        QTest::addColumn<int>("cancelAtCall");
        // Call 1 is the report at position 0. Call 2 comes after some lines have been read, so
        // birthdays gathered by then have to be thrown away.
        QTest::newRow("before the first line") << 1;
        QTest::newRow("in the middle") << 2;
    }

    void cancellingLeavesNoBirthdays()
    {
        QFETCH(int, cancelAtCall);
        QString text;
        for (int i = 0; i < 10000; ++i)
            text += QStringLiteral("Person %1\t1977-05-03\n").arg(i);
        int calls = 0;
        // Returns false at the call asked for: with cancelAtCall 2, the first call gives 1 < 2 and
        // goes on, the second 2 < 2 and stops.
        const QMImporter importer(text, QLocale::c(),
                                  [&](qint64, qint64) { return ++calls < cancelAtCall; });
        QVERIFY(importer.cancelled());
        // Equal counts show that the callback is not asked again once it has refused.
        QCOMPARE(calls, cancelAtCall);
        QVERIFY(importer.importedBirthdays().isEmpty());
    }
};

// A QCoreApplication is enough here, so the test runs without a display.
QTEST_GUILESS_MAIN(TestTextImport)
#include "tst_textimport.moc"
