/*
 * Feeds small hand-written vCard texts to the reader and compares what comes back. Most tests run
 * as pairs: a slot ending in _data fills a table, and Qt Test calls the slot without that suffix
 * once per row. For the structure tests a parsed file is boiled down to one short string of
 * versions and line names, so a row can state a whole result. The other tests look at byte spans,
 * unfolded values, parameters, the size limit and the text functions beneath the reader. Each test
 * parses its own input, so they share no state and can run in any order.
 */
#include "formats/vcard/vcardfile.h"
#include "formats/vcard/vcardtext.h"
#include "vcardtestfiles.h"

#include <QTest>

namespace {

// 3.0 is the fall-through, so a card that states no version also prints as "3.0", as the second
// card of the "wrapper" row shows.
QString versionText(VCardVersion v)
{
    return v == VCardVersion::V21   ? QStringLiteral("2.1")
           : v == VCardVersion::V40 ? QStringLiteral("4.0")
                                    : QStringLiteral("3.0");
}

// "3.0[VERSION N FN]" per card, "!" after a card that must not be written, "?" for an
// opaque line.
QString describe(const VCardFile& file)
{
    QStringList cards;
    for (const VCard& card : file.cards()) {
        QStringList names;
        for (const VCardLine& line : card.lines) {
            // A malformed line keeps its place in the list, so the expected string also tells
            // where among the good lines it stood.
            if (line.malformed)
                names.append(QStringLiteral("?"));
            else
                names.append(QString::fromLatin1(line.group.isEmpty()
                                                     ? line.name.toByteArray()
                                                     : line.group.toByteArray() + '.' +
                                                           line.name.toByteArray()));
        }
        cards.append(versionText(card.version) + u'[' + names.join(u' ') + u']' +
                     (card.isWritable() ? QString() : QStringLiteral("!")));
    }
    // A file without cards gives an empty string, which the rows "binary junk" and "empty" expect.
    return cards.join(u' ');
}

// Returns the first match over all cards, or nullptr. The pointer leads into the data of the file,
// so the file must outlive it.
const VCardLine* lineNamed(const VCardFile& file, QByteArrayView name)
{
    for (const VCard& card : file.cards())
        for (const VCardLine& line : card.lines)
            if (!line.malformed && line.isNamed(name))
                return &line;
    return nullptr;
}

} // namespace

class TestVCardFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void structure_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("CRLF") << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;B\r\nEND:VCARD\r\n")
                              << "3.0[VERSION N]";
        // The END line counts although no line break follows it; otherwise the card would carry a
        // "!".
        QTest::newRow("LF, no final break")
            << QByteArray("BEGIN:VCARD\nVERSION:4.0\nN:A\nEND:VCARD") << "4.0[VERSION N]";
        QTest::newRow("CR only") << QByteArray("BEGIN:VCARD\rVERSION:2.1\rN:A\rEND:VCARD\r")
                                 << "2.1[VERSION N]";
        QTest::newRow("CR CR LF")
            << QByteArray("BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nN:A\r\r\nEND:VCARD\r\r\n")
            << "3.0[VERSION N]";
        // Line breaks may change within one file. The PHOTO value starts empty and its two
        // indented lines belong to it, so they add no entries of their own.
        QTest::newRow("mixed, base64 indented by two")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nPHOTO;BASE64:\n  iVBORw0K\n  "
                          "GgoAAAAN\r\nN:A\r\nEND:VCARD\r\n")
            << "3.0[VERSION PHOTO N]";
        // The literal is split after the mark because a hex escape takes in every hex digit that
        // follows: written in one piece, the B and E of BEGIN would become part of \xBF.
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF"
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nEND:VCARD\r\n")
            << "3.0[VERSION FN]";
        // The fold cuts EMAIL into "EMA" and "IL", so lines must be joined before the head is
        // split into group and name.
        QTest::newRow("head folded, group")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nitem1.EMA\r\n "
                          "IL;TYPE=HOME:a@b\r\nitem1.X-ABLabel:x\r\nEND:VCARD\r\n")
            << "3.0[VERSION item1.EMAIL item1.X-ABLabel]";
        // The outer VADDRESSBOOK pair yields no card. A version given after other lines still
        // holds for its whole card, and names keep the case they were written in, hence "version".
        QTest::newRow("wrapper, blank lines, lower case, VERSION last, none")
            << QByteArray("BEGIN:VADDRESSBOOK\r\n\r\nbegin:vcard\r\nN:A\r\nversion:4.0\r\nend:"
                          "vcard\r\n\r\n  \r\n"
                          "Begin:VCard\r\nN:B\r\nEnd:VCard\r\nEND:VADDRESSBOOK\r\n")
            << "4.0[N version] 3.0[N]";
        // The inner card is part of the AGENT line. Its END must not close the outer card, or TEL
        // would be lost and a second card would appear.
        QTest::newRow("nested AGENT card")
            << QByteArray(
                   "BEGIN:VCARD\nVERSION:2.1\nN:boss\nAGENT:\nBEGIN:VCARD\nVERSION:2.1\nN:agent\n"
                   "END:VCARD\nTEL:1\nEND:VCARD\n")
            << "2.1[VERSION N AGENT TEL]";
        // Without AGENT the second BEGIN cuts the first card short, which makes that card
        // unwritable. The next END closes the child, so TEL and the last END belong to no card and
        // leave no trace in the result.
        QTest::newRow("BEGIN inside a card without AGENT")
            << QByteArray("BEGIN:VCARD\nVERSION:2.1\nN:parent\nBEGIN:VCARD\nVERSION:2.1\nN:"
                          "child\nEND:VCARD\n"
                          "TEL:1\nEND:VCARD\n")
            << "2.1[VERSION N]! 2.1[VERSION N]";
        // The card is still reported with the lines read so far, only marked as not writable.
        QTest::newRow("missing END")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:A\r\n") << "3.0[VERSION N]!";
        QTest::newRow("line without separator")
            << QByteArray(
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nthis is no property\r\nN:A\r\nEND:VCARD\r\n")
            << "3.0[VERSION ? N]!";
        // A soft break makes the next line part of NOTE even though it starts with #. The later "#
        // a comment" stands alone, has no colon and so becomes an opaque line, which is enough to
        // make the card unwritable.
        QTest::newRow("comment line, QP continuation starting with #")
            << QByteArray("BEGIN:vCard\r\nVERSION:2.1\r\nNOTE;ENCODING=QUOTED-PRINTABLE:sharp "
                          "->=\r\n#<- sharp\r\n"
                          "# a comment\r\nEND:vCard\r\n")
            << "2.1[VERSION NOTE ?]!";
        // The "=" after b joins only the blank line to NOTE. If the join ran on past that line,
        // TEL would vanish into the note.
        QTest::newRow("QP soft breaks, last one before a blank line")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE;ENCODING=QUOTED-PRINTABLE:a=\r\nb="
                          "\r\n\r\nTEL:1\r\nEND:VCARD\r\n")
            << "2.1[VERSION NOTE TEL]";
        // These base64 lines are not indented, so only the blank line marks the end of the block.
        // Read as lines of their own they would have no colon and show up as "?".
        QTest::newRow("2.1 base64 block ended by a blank line")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nPHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n/9j/"
                          "4AAQ\r\nSkZJRgAB\r\n\r\n"
                          "TEL:1\r\nEND:VCARD\r\n")
            << "2.1[VERSION PHOTO TEL]";
        // Here the data starts on the property line and no blank line follows, so the reader must
        // see for itself that TEL is a new property and not more base64.
        QTest::newRow("2.1 base64 on one line, no blank line")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nPHOTO;ENCODING=BASE64:iVBORw0KGgo\r\nTEL:"
                          "1\r\nEND:VCARD\r\n")
            << "2.1[VERSION PHOTO TEL]";
        // The lone byte FC is not valid UTF-8. The line keeps its name rather than turning into
        // "?", but the card may not be written.
        QTest::newRow("invalid UTF-8")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xFCller\r\nEND:VCARD\r\n")
            << "3.0[VERSION N]!";
        // The fold separates C3 from BC, the two bytes of "ü". The UTF-8 check has to work on the
        // joined line, since either half alone would fail it. The second name shows that slashes
        // and lower case are accepted.
        QTest::newRow("UTF-8 folded inside a letter")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xC3\r\n "
                          "\xBCller\r\nX-messaging/irc-All:x\r\nEND:VCARD\r\n")
            << "3.0[VERSION N X-messaging/irc-All]";
        // These bytes are no valid UTF-8 either, but the line declares its charset, so the card
        // stays writable, unlike in the "invalid UTF-8" row.
        QTest::newRow("Shift_JIS declared")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=SHIFT_JIS:\x88\xc0\x93\xa1;;;;"
                          "\r\nEND:VCARD\r\n")
            << "2.1[VERSION N]";
        // The length is passed because the data starts with a zero byte, where a constructor
        // taking only the pointer would stop and give an empty array.
        QTest::newRow("binary junk")
            << QByteArray("\x00\x01\xff\xfe junk\nmore: junk\r\n", 22) << "";
        QTest::newRow("empty") << QByteArray() << "";
    }

    void structure()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, expected);
        const VCardFile file = VCardFile::parse(input);
        QCOMPARE(describe(file), expected);
    }

    // The spans of the lines tile each card: sorted, inside the card, each ending with its
    // terminator, and BEGIN before the first and END after the last.
    void spansTileTheCards()
    {
        QStringList files = VCardTestFiles::fixtures();
        // With no fixtures the loops below would check nothing and the test would pass, so an
        // empty list is a failure.
        QVERIFY(!files.isEmpty());
        // In a corpus run the corpus replaces the fixtures instead of being added to them.
        if (VCardTestFiles::isCorpusRun()) {
            QM_REQUIRE_VCARD_CORPUS();
            files = VCardTestFiles::corpus();
        }
        for (const QString& path : std::as_const(files)) {
            const VCardFile file = VCardFile::parse(VCardTestFiles::read(path));
            qsizetype previousEnd = 0;
            for (const VCard& card : file.cards()) {
                // Cards may have other bytes between them, such as blank lines or a wrapper, but
                // they must not overlap.
                QVERIFY2(card.begin >= previousEnd, qPrintable(path));
                qsizetype pos = card.begin;
                for (const VCardLine& line : card.lines) {
                    // The second condition is strict because the BEGIN line sits at card.begin and
                    // is not among the lines. contentEnd may equal end, as for a last line without
                    // a line break.
                    QVERIFY2(line.begin >= pos && line.begin > card.begin &&
                                 line.begin <= line.contentEnd && line.contentEnd <= line.end,
                             qPrintable(path));
                    pos = line.end;
                }
                // A negative endLineBegin means that the card has no END line to check.
                if (card.endLineBegin >= 0) {
                    QVERIFY2(card.endLineBegin >= pos, qPrintable(path));
                    // The comparison ignores case because "end:vcard" closes a card as well.
                    QVERIFY(QByteArrayView(file.bytes())
                                .sliced(card.endLineBegin, 4)
                                .compare("END:", Qt::CaseInsensitive) == 0);
                }
                QVERIFY2(card.end >= pos && card.end <= file.bytes().size(), qPrintable(path));
                previousEnd = card.end;
            }
        }
    }

    // Each line brings its own line break, since the test puts END:VCARD directly behind it.
    void valuesAreUnfolded_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("space") << QByteArray("NOTE:abc\r\n def\r\n") << QByteArray("abcdef");
        QTest::newRow("tab") << QByteArray("NOTE:abc\r\n\tdef\r\n") << QByteArray("abcdef");
        // A fold takes away exactly one blank; the second one is content and stays.
        QTest::newRow("one blank of two removed")
            << QByteArray("NOTE:abc\n  def\n") << QByteArray("abc def");
        // The literals are split before "b" because it is a hex digit and would otherwise be read
        // as part of \xA4.
        QTest::newRow("folded inside a UTF-8 letter") << QByteArray("NOTE:a\xC3\r\n \xA4"
                                                                    "b\r\n")
                                                      << QByteArray("a\xC3\xA4"
                                                                    "b");
        // In quoted-printable text the blank after a soft break is content, so unfolding must not
        // touch it. The raw value keeps the break, and decodeQuotedPrintable removes it later.
        QTest::newRow("QP soft break kept for the decoder")
            << QByteArray("NOTE;ENCODING=QUOTED-PRINTABLE:a=\r\n b=3D\r\n")
            << QByteArray("a=\r\n b=3D");
        // The first colon outside quotes ends the head. The one in "x:y" is skipped, and the one
        // before "more" already belongs to the value.
        QTest::newRow("colon inside a quoted parameter")
            << QByteArray("NOTE;X-A=\"x:y\":value:more\r\n") << QByteArray("value:more");
    }

    void valuesAreUnfolded()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, value);
        const VCardFile file =
            VCardFile::parse("BEGIN:VCARD\r\nVERSION:3.0\r\n" + line + "END:VCARD\r\n");
        const VCardLine* note = lineNamed(file, "NOTE");
        QVERIFY(note);
        // rawValue leaves out the final line break and the folds, whereas lineBytes returns the
        // line exactly as it stood in the input.
        QCOMPARE(file.rawValue(*note), value);
        QCOMPARE(QByteArray(file.lineBytes(*note).toByteArray()), line);
    }

    // Expected texts have the form NAME=value,value with ";" between parameters, and a "*" after a
    // parameter that was written without a name.
    void parameters_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("expected");
        // Names are given in upper case while values keep theirs. The two TYPE parameters stay
        // separate and in order instead of being merged.
        QTest::newRow("list and repetition")
            << QByteArray("3.0") << QByteArray("EMAIL;TYPE=INTERNET,HOME;type=pref:x")
            << "TYPE=INTERNET,HOME;TYPE=pref";
        // A value without a name is given the name it implies: BASE64 goes under ENCODING and JPEG
        // under TYPE.
        QTest::newRow("bare 2.1") << QByteArray("2.1") << QByteArray("PHOTO;BASE64;JPEG:x")
                                  << "ENCODING=BASE64*;TYPE=JPEG*";
        QTest::newRow("quoted with separators")
            << QByteArray("4.0") << QByteArray("ADR;LABEL=\"a:b;c,d\";TYPE=\"home,work\":x")
            << "LABEL=a:b;c,d;TYPE=home,work";
        // In 4.0 ^n is a line break, ^' a double quote and ^^ a caret, so x^ny^'z^'^^ reads as x,
        // line break, y"z"^.
        QTest::newRow("caret escapes in 4.0")
            << QByteArray("4.0") << QByteArray("ADR;LABEL=\"x^ny^'z^'^^\":x") << "LABEL=x\ny\"z\"^";
        QTest::newRow("no caret escapes in 2.1")
            << QByteArray("2.1") << QByteArray("ADR;LABEL=x^ny:x") << "LABEL=x^ny";
    }

    void parameters()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, line);
        QFETCH(QString, expected);
        const VCardFile file = VCardFile::parse("BEGIN:VCARD\r\nVERSION:" + version + "\r\n" +
                                                line + "\r\nEND:VCARD\r\n");
        // Must come before first() and last(), which need a non-empty list. The line under test is
        // the last of its card because END is not among the lines.
        QCOMPARE(file.cards().size(), 1);
        const VCard& card = file.cards().first();
        QStringList described;
        // The version has to be passed along because it decides whether caret escapes are decoded.
        for (const VCardParameter& p : card.lines.last().parameters(card.version)) {
            QStringList values;
            for (const QByteArray& v : p.values)
                values.append(QString::fromUtf8(v));
            described.append(QString::fromLatin1(p.name) + u'=' + values.join(u',') +
                             (p.bare ? QStringLiteral("*") : QString()));
        }
        QCOMPARE(described.join(u';'), expected);
    }

    void aHugeLineIsNotRead()
    {
        QByteArray bytes = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Long;Line;;;\r\nNOTE:";
        // The value is 52,428,800 bytes long. The line must still be listed by name and BDAY after
        // it must still be read, so the reader has to find the end of the line even though it
        // refuses the content.
        bytes.append(QByteArray(50 * 1024 * 1024, 'x'));
        bytes.append("\r\nBDAY:1990-01-01\r\nEND:VCARD\r\n");
        const VCardFile file = VCardFile::parse(bytes);
        QCOMPARE(describe(file), QStringLiteral("3.0[VERSION N NOTE BDAY]!"));
        QVERIFY(file.cards().first().problems.first().contains(QStringLiteral("too long")));
    }

    // The "how" column picks the function: "qp" runs the quoted-printable decoder, while the other
    // two unescape by the rules of that version.
    void textLayer_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("how");
        // Soft breaks go whether they end in CR LF or LF, and so does the "=" at the very end. The
        // blank before "Ols" is content and remains.
        QTest::newRow("QP with soft breaks") << QByteArray("S=C3=B6ren=\r\n Ols=\n=C3=A9n=")
                                             << QStringLiteral("Sören Olsén") << "qp";
        // "ZZ" is no hex number and "=4" lacks a digit, so both are kept as written instead of
        // being dropped.
        QTest::newRow("QP malformed kept")
            << QByteArray("a=ZZb=4") << QStringLiteral("a=ZZb=4") << "qp";
        // An unknown escape such as \x keeps its backslash.
        QTest::newRow("3.0 escapes") << QByteArray("a\\,b\\;c\\nd\\Ne\\\\f\\:g\\xh")
                                     << QStringLiteral("a,b;c\nd\ne\\f:g\\xh") << "3.0";
        QTest::newRow("2.1 escapes")
            << QByteArray("a\\,b\\;c\\\\d\\ne") << QStringLiteral("a\\,b;c\\d\\ne") << "2.1";
    }

    void textLayer()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, expected);
        QFETCH(QString, how);
        if (how == u"qp")
            QCOMPARE(QString::fromUtf8(VCardText::decodeQuotedPrintable(input)), expected);
        else
            QCOMPARE(VCardText::unescape(QString::fromUtf8(input),
                                         how == u"2.1" ? VCardVersion::V21 : VCardVersion::V30),
                     expected);
    }

    void foldingKeepsCharactersWhole()
    {
        // 74 ASCII bytes then two-byte letters: the first fold falls inside one and backs off.
        const QByteArray line =
            "X-NOTE:" + QByteArray(67, 'a') + QString(QStringLiteral("ä")).repeated(60).toUtf8();
        // The line has 7 + 67 + 120 = 194 bytes. Of these 74 fit on the first physical line and,
        // behind the leading blank, at most 74 on each further one, so there must be at least
        // three.
        const QByteArray folded = VCardText::fold(line, "\r\n", VCardVersion::V30);
        // The final CR LF is cut off first, or the split would give an empty last piece. The other
        // pieces still end in CR, which the loop removes before it measures them.
        const QList<QByteArray> physical = folded.chopped(2).split('\n');
        QVERIFY(physical.size() > 2);
        for (qsizetype i = 0; i < physical.size(); ++i) {
            QByteArray p = physical.at(i);
            if (p.endsWith('\r'))
                p.chop(1);
            QVERIFY2(p.size() <= 75, p.constData());
            // Each piece must be valid UTF-8 by itself, which fails if a fold splits a letter.
            QVERIFY(QByteArrayView(i == 0 ? p : p.sliced(1)).isValidUtf8());
            if (i > 0)
                QVERIFY(p.startsWith(' '));
        }
        QCOMPARE(VCardText::unfold(folded.chopped(2), false), line);
        // A 2.1 line is not folded however long it is; it only gets its line break.
        QCOMPARE(VCardText::fold(line, "\n", VCardVersion::V21), line + '\n');
    }

    // A large file of broken cards: each problem gets its line number without counting the
    // file again from its start (which took hours for a few megabytes).
    void manyBrokenCardsAreReadInOnePass()
    {
        QByteArray bytes;
        for (int i = 0; i < 50000; ++i)
            bytes += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:\xff\xfe;;;;\r\nEND:VCARD\r\n";
        const VCardFile file = VCardFile::parse(bytes);
        QCOMPARE(file.cards().size(), 50000);
        QCOMPARE(file.cards().last().problems,
                 QStringList{QStringLiteral("line 199999: text is not valid UTF-8")});
    }
};

QTEST_GUILESS_MAIN(TestVCardFile)
#include "tst_vcardfile.moc"
