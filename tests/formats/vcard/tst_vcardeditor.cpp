/*
 * Builds small vCards in memory, edits them through the contact editor and compares the resulting
 * bytes with the exact file expected. Each test parses the bytes into a VCardFile, wraps it in a
 * VCardEditor that gathers the changes, and writes through a VCardContactEditor bound to one card
 * by index. The parsed file keeps its original bytes and offsets, so expected results are cut from
 * it even after edits were made. Several tests then parse the result again, to show that the
 * written text also reads back with the intended meaning.
 */
#include "formats/vcard/vcardcontacteditor.h"
#include "vcardtestfiles.h"

#include <QTest>

namespace {

// Entries go in verbatim, so one entry may hold its own folded line break, even one that differs
// from nl. The list needs at least one entry: an empty one would leave a blank line before
// END:VCARD.
QByteArray card(const QByteArray& version, const QByteArrayList& lines,
                const QByteArray& nl = "\r\n")
{
    return "BEGIN:VCARD" + nl + "VERSION:" + version + nl + lines.join(nl) + nl + "END:VCARD" + nl;
}

// The file with exactly one span replaced: what a correct splice must give.
QByteArray spliced(const VCardFile& file, qsizetype begin, qsizetype end, const QByteArray& bytes)
{
    // With begin equal to end nothing is cut out and the bytes are purely inserted; the tests for
    // added lines rely on this. Both offsets refer to the unedited file.
    return file.bytes().first(begin) + bytes + file.bytes().sliced(end);
}

DateComponents day(qint64 y, qint64 m, qint64 d)
{
    return DateComponents(y, m, d, Calendar::gregorian());
}

// Passed as the year to day(), it gives a date with only month and day, for which hasYear() is
// false.
constexpr qint64 NoYear = DateComponents::Undefined;

} // namespace

// Qt Test runs each _data slot before the slot of the same name and then calls that slot once per
// row. The names and types in QFETCH must therefore match the columns added there.
class TestVCardEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rewriting the date of a line keeps its group, spelling and parameter order, drops only
    // what the new value contradicts, and keeps the card's way of writing dates.
    void birthdayRewrites_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<DateComponents>("date");
        QTest::addColumn<QByteArray>("expected");
        // The parameter declares 1604 to be no real year. Beside 1990 it would be wrong, so it
        // goes together with the old value.
        QTest::newRow("Apple: a year drops the parameter")
            << QByteArray("3.0") << QByteArray("BDAY;X-APPLE-OMIT-YEAR=1604:1604-05-04")
            << day(1990, 5, 4) << QByteArray("BDAY:1990-05-04");
        QTest::newRow("Apple: no year keeps it")
            << QByteArray("3.0") << QByteArray("BDAY;X-APPLE-OMIT-YEAR=1604:1604-05-04")
            << day(NoYear, 6, 7) << QByteArray("BDAY;X-APPLE-OMIT-YEAR=1604:1604-06-07");
        // Without the parameter 1604 still counts as no year, and the rewrite must not add the
        // parameter: only the month and day change.
        QTest::newRow("iOS: bare 1604 stays bare")
            << QByteArray("3.0") << QByteArray("BDAY:1604-10-06") << day(NoYear, 10, 7)
            << QByteArray("BDAY:1604-10-07");
        QTest::newRow("khard: placeholder 1900 stays 1900")
            << QByteArray("3.0") << QByteArray("BDAY:1900-10-06") << day(NoYear, 10, 7)
            << QByteArray("BDAY:1900-10-07");
        // The same line as in the row before, but now the date has a year, so 1971 replaces the
        // placeholder.
        QTest::newRow("khard: 1900 gets a year")
            << QByteArray("3.0") << QByteArray("BDAY:1900-10-06") << day(1971, 10, 6)
            << QByteArray("BDAY:1971-10-06");
        QTest::newRow("4.0: year 0000 becomes --MMDD")
            << QByteArray("4.0") << QByteArray("BDAY:00001006") << day(NoYear, 11, 7)
            << QByteArray("BDAY:--1107");
        QTest::newRow("4.0: Apple's year and parameter go")
            << QByteArray("4.0") << QByteArray("BDAY;X-APPLE-OMIT-YEAR=1604:16041006")
            << day(NoYear, 11, 7) << QByteArray("BDAY:--1107");
        // The old year was real, so the line has no placeholder to carry on. The yearless form is
        // used instead, with the hyphen between month and day taken from the old value.
        QTest::newRow("3.0: a year becomes --MM-DD, not Apple's year")
            << QByteArray("3.0") << QByteArray("BDAY:1980-08-13") << day(NoYear, 8, 13)
            << QByteArray("BDAY:--08-13");
        QTest::newRow("3.0 basic: a year becomes --MMDD")
            << QByteArray("3.0") << QByteArray("BDAY;VALUE=date:19800813") << day(NoYear, 8, 13)
            << QByteArray("BDAY;VALUE=date:--0813");
        QTest::newRow("Google: --MMDD in 3.0") << QByteArray("3.0") << QByteArray("BDAY:--0206")
                                               << day(NoYear, 2, 7) << QByteArray("BDAY:--0207");
        // The hyphens of the old value win over the version: a new line in a 4.0 card would get
        // 19840206, as newBirthdays shows.
        QTest::newRow("--MM-DD gets a year, extended")
            << QByteArray("4.0") << QByteArray("BDAY:--02-06") << day(1984, 2, 6)
            << QByteArray("BDAY:1984-02-06");
        QTest::newRow("4.0 basic") << QByteArray("4.0") << QByteArray("BDAY:--0509")
                                   << day(1980, 5, 9) << QByteArray("BDAY:19800509");
        // The semicolon inside the quotes belongs to the parameter's value. Splitting there would
        // damage X-Foo when the line is put together again.
        QTest::newRow("spelling and parameters kept")
            << QByteArray("3.0") << QByteArray("bday;value=date;X-Foo=\"a;b\":2012-06-06")
            << day(2012, 6, 7) << QByteArray("bday;value=date;X-Foo=\"a;b\":2012-06-07");
        // The old text has no date form to follow, so the 4.0 form without hyphens is used.
        // VALUE=text would contradict it and is dropped, while LANGUAGE stays.
        QTest::newRow("text value becomes a date")
            << QByteArray("4.0") << QByteArray("BDAY;VALUE=text;LANGUAGE=en:circa 1800")
            << day(1800, 1, 1) << QByteArray("BDAY;LANGUAGE=en:18000101");
        QTest::newRow("time part goes")
            << QByteArray("3.0") << QByteArray("BDAY;VALUE=date-time:1955-07-19T00:00:00Z")
            << day(1955, 7, 20) << QByteArray("BDAY:1955-07-20");
        // The equals sign before the line break continues the value, so this property covers two
        // physical lines. Both must be replaced, or the rest, -01-01, would be left behind as a
        // stray line.
        QTest::newRow("QUOTED-PRINTABLE goes")
            << QByteArray("2.1")
            << QByteArray("BDAY;ENCODING=QUOTED-PRINTABLE;X-A=1:1980=\r\n-01-01") << day(1980, 1, 2)
            << QByteArray("BDAY;X-A=1:1980-01-02");
    }

    void birthdayRewrites()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, line);
        QFETCH(DateComponents, date);
        QFETCH(QByteArray, expected);
        // The lines before and after the birthday are there to show that a rewrite leaves its
        // neighbours alone.
        const VCardFile file = VCardFile::parse(card(version, {"N:A;B;;;", line, "TEL:1"}));
        VCardEditor editor(file);
        VCardContactEditor contact(editor, 0);
        QVERIFY(contact.setBirthday(date));
        // Index 2 follows VERSION and N; the BEGIN:VCARD line is not counted in lines.
        const VCardLine& bday = file.cards().first().lines.at(2);
        QCOMPARE(editor.result(), spliced(file, bday.begin, bday.end, expected + "\r\n"));
        const VCardFile again = VCardFile::parse(editor.result());
        // This also proves the placeholders: 1604-10-07 and 1900-10-07 must read back as 7 October
        // without a year.
        QCOMPARE(VCardContact::read(again, again.cards().first()).birthday->date, date);
    }

    void newBirthdays_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<DateComponents>("date");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("4.0 without year") << QByteArray("4.0") << QByteArrayList{"N:A;B;;;"}
                                          << day(NoYear, 3, 4) << QByteArray("BDAY:--0304");
        QTest::newRow("3.0 without year") << QByteArray("3.0") << QByteArrayList{"N:A;B;;;"}
                                          << day(NoYear, 3, 4) << QByteArray("BDAY:--03-04");
        // The card has no birthday to imitate, so its other date decides: the new line takes over
        // both the 1604 and the parameter.
        QTest::newRow("3.0, the card's Apple habit")
            << QByteArray("3.0") << QByteArrayList{"X-ABDATE;X-APPLE-OMIT-YEAR=1604:1604-12-24"}
            << day(NoYear, 3, 4) << QByteArray("BDAY;X-APPLE-OMIT-YEAR=1604:1604-03-04");
        QTest::newRow("3.0 with year") << QByteArray("3.0") << QByteArrayList{"N:A;B;;;"}
                                       << day(1990, 3, 4) << QByteArray("BDAY:1990-03-04");
        QTest::newRow("4.0 with year") << QByteArray("4.0") << QByteArrayList{"N:A;B;;;"}
                                       << day(1990, 3, 4) << QByteArray("BDAY:19900304");
        // Compare the plain 3.0 row, which gives --03-04: here the card's --1224 has no inner
        // hyphen, so the birthday becomes --0304.
        QTest::newRow("form of another date")
            << QByteArray("3.0") << QByteArrayList{"X-ABDATE:--1224"} << day(NoYear, 3, 4)
            << QByteArray("BDAY:--0304");
    }

    void newBirthdays()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArrayList, lines);
        QFETCH(DateComponents, date);
        QFETCH(QByteArray, expected);
        const VCardFile file = VCardFile::parse(card(version, lines));
        VCardEditor editor(file);
        QVERIFY(VCardContactEditor(editor, 0).setBirthday(date));
        // A new property goes directly before END:VCARD, so the span to replace is empty.
        const qsizetype end = file.cards().first().endLineBegin;
        QCOMPARE(editor.result(), spliced(file, end, end, expected + "\r\n"));
    }

    // A changed other date keeps its identity: a derived identifier is written as PROP-ID in
    // the same line, and every line that states the same date changes with it.
    void otherDatesKeepTheirIdentity()
    {
        // Four lines make two entries: the label belongs to the X-ABDATE line through the group
        // item2, and the last two lines state one date in two spellings.
        const QByteArray bytes = card("3.0", {"item2.X-ABDATE;type=pref:1890-11-26",
                                              "item2.X-ABLabel:_$!<Anniversary>!$_",
                                              "ANNIVERSARY:20100612", "X-ANNIVERSARY:2010-06-12"});
        const VCardFile file = VCardFile::parse(bytes);
        const VCardContact before = VCardContact::read(file, file.cards().first());
        QCOMPARE(before.otherDates.size(), 2);
        const QString grouped = before.otherDates.at(0).identifier;
        const QString mirrored = before.otherDates.at(1).identifier;

        VCardEditor editor(file);
        VCardContactEditor contact(editor, 0);
        QVERIFY(contact.setOtherDate(grouped, day(1890, 11, 27)));
        QVERIFY(contact.setOtherDate(mirrored, day(NoYear, 6, 13)));
        // An unknown identifier is refused with false and must leave no trace in the result
        // compared below.
        QVERIFY(!contact.setOtherDate(QStringLiteral("no-such-entry"), day(2000, 1, 1)));
        // Each line of the mirrored pair keeps its own form, --0613 and --06-13, but only the
        // first gets the PROP-ID.
        const QByteArray expected =
            card("3.0",
                 {"item2.X-ABDATE;type=pref;PROP-ID=" + grouped.toLatin1() + ":1890-11-27",
                  "item2.X-ABLabel:_$!<Anniversary>!$_",
                  "ANNIVERSARY;PROP-ID=" + mirrored.toLatin1() + ":--0613",
                  "X-ANNIVERSARY:--06-13"});
        QCOMPARE(editor.result(), expected);
        const VCardFile again = VCardFile::parse(editor.result());
        const VCardContact after = VCardContact::read(again, again.cards().first());
        QCOMPARE(after.otherDates.size(), 2);
        QCOMPARE(after.otherDates.at(0).identifier, grouped);
        QCOMPARE(after.otherDates.at(1).identifier, mirrored);
        QVERIFY(after.otherDates.at(0).hasPropId && after.otherDates.at(1).hasPropId);
        QVERIFY(!after.otherDates.at(1).date.date.hasYear());
    }

    // Android's event lines hold more than a date: their date is never rewritten, but their
    // flags can be kept by identifier all the same.
    void androidEventsAreReadOnly()
    {
        const VCardFile file = VCardFile::parse(
            card("2.1", {"N:Droid;Andy;;;",
                         "X-ANDROID-CUSTOM:vnd.android.cursor.item/contact_event;1999-07-10;1;;;;;;;;;;;;;"}));
        VCardEditor editor(file);
        VCardContactEditor contact(editor, 0);
        QCOMPARE(contact.contact().otherDates.size(), 1);
        const QString id = contact.contact().otherDates.first().identifier;
        QVERIFY(!contact.setOtherDate(id, day(1999, 7, 11)));
        // Success here does not mean that a PROP-ID was written: for a read-only entry the derived
        // identifier is enough, and the editor still has no changes.
        QVERIFY(contact.ensurePropId(id));
        QVERIFY(!editor.hasChanges());
        QVERIFY(contact.setExtensionList("X-QUILLMERE-LOCKED-DATES", {id}));
        const VCardFile again = VCardFile::parse(editor.result());
        QVERIFY(editor.result().contains(
            "X-ANDROID-CUSTOM:vnd.android.cursor.item/contact_event;1999-07-10;1;;;;;;;;;;;;;\r\n"));
        // Since the line was left as it was, the same identifier is derived again, and the list of
        // locked dates still points to this entry.
        QCOMPARE(VCardContact::read(again, again.cards().first()).otherDates.first().identifier, id);
    }

    // Covers three cases in one card: a property present twice in different case, a folded one to
    // remove, and a new one too long for a single line.
    void extensionsReplaceRemoveAndFold()
    {
        QStringList ids;
        for (int i = 0; i < 8; ++i)
            ids.append(QStringLiteral("qmAAAAAAAAAAAAAAA%1").arg(i));
        const VCardFile file = VCardFile::parse(
            card("3.0",
                 {"N:A;B;;;", "X-QUILLMERE-ACTIVE:1", "TEL:1", "x-quillmere-active:1",
                  "X-QUILLMERE-LOCKED-DATES:a\\,b\r\n \\,c"},
                 "\n"));
        VCardEditor editor(file);
        VCardContactEditor contact(editor, 0);
        QVERIFY(contact.setExtension("X-QUILLMERE-ACTIVE", QStringLiteral("0")));
        QVERIFY(contact.removeExtension("X-QUILLMERE-LOCKED-DATES"));
        QVERIFY(contact.setExtensionList("X-QUILLMERE-INACTIVE-DATES", ids));
        // The commas between the identifiers are escaped, as the list is stored as one text value.
        QByteArray list =
            "X-QUILLMERE-INACTIVE-DATES:" + ids.join(QStringLiteral("\\,")).toLatin1();
        QByteArray folded;
        // The first piece has 75 bytes and later ones 74, because the leading space of a
        // continuation counts too. The pieces thus start at 0, 75, 149 and so on.
        for (qsizetype pos = 0, n = 75; pos < list.size(); pos += n, n = 74)
            folded += (pos ? " " : "") + list.mid(pos, n) + "\n";
        // The first X-QUILLMERE-ACTIVE is changed in place and its lower-case duplicate after TEL
        // disappears. The removed list takes its continuation line with it, although that break
        // differs from the card's own.
        QCOMPARE(editor.result(),
                 "BEGIN:VCARD\nVERSION:3.0\nN:A;B;;;\nX-QUILLMERE-ACTIVE:0\nTEL:1\n" + folded +
                     "END:VCARD\n");
    }

    void endingsAndVersionOfTheCard()
    {
        const QByteArray longId(100, 'x');
        // The doubled carriage return is an ending the parser must recognise and the editor must
        // repeat, both after the property and inside a fold.
        for (const auto& [version, nl] :
             {std::pair<QByteArray, QByteArray>{"2.1", "\r\n"}, {"3.0", "\r\r\n"}, {"4.0", "\n"}}) {
            const VCardFile file = VCardFile::parse(card(version, {"N:A;B;;;"}, nl));
            VCardEditor editor(file);
            QVERIFY(VCardContactEditor(editor, 0).setExtension("X-QUILLMERE-LONG",
                                                               QString::fromLatin1(longId)));
            const QByteArray line = "X-QUILLMERE-LONG:" + longId;
            // The name and colon take 17 bytes, so the line has 117: 75 stay on the first line and
            // 42 follow after the space. A 2.1 card gets the line unfolded.
            const QByteArray expected =
                version == "2.1" ? QByteArray(line + nl)
                                 : QByteArray(line.first(75) + nl + ' ' + line.sliced(75) + nl);
            const qsizetype end = file.cards().first().endLineBegin;
            QCOMPARE(editor.result(), spliced(file, end, end, expected));
        }
    }

    void cardsWithProblemsAreNeverWritten()
    {
        const VCardFile file = VCardFile::parse(
            VCardTestFiles::read(VCardTestFiles::fixture(QStringLiteral("broken.vcf"))));
        QCOMPARE(file.cards().size(), 2);
        VCardEditor editor(file);
        // Every kind of write must report failure for both cards, and the checks after the loop
        // show that the refused calls left nothing pending.
        for (int i = 0; i < 2; ++i) {
            VCardContactEditor contact(editor, i);
            QVERIFY(!contact.isWritable());
            QVERIFY(!contact.setExtension("X-QUILLMERE-ACTIVE", QStringLiteral("0")));
            QVERIFY(!contact.setBirthday(day(2000, 1, 1)));
            QVERIFY(!contact.setUid(QStringLiteral("x")));
        }
        QVERIFY(!editor.hasChanges());
        QCOMPARE(editor.result(), file.bytes());
    }

    void aMissingUidIsAdded()
    {
        const VCardFile file = VCardFile::parse(card("3.0", {"N:A;B;;;"}));
        VCardEditor editor(file);
        QVERIFY(VCardContactEditor(editor, 0).setUid(QStringLiteral("1234-abcd")));
        QCOMPARE(editor.result(), card("3.0", {"N:A;B;;;", "UID:1234-abcd"}));
    }
};

// Runs the slots with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestVCardEditor)
#include "tst_vcardeditor.moc"
