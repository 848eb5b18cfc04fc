#include "formats/vcard/vcardcontacteditor.h"
#include "formats/vcard/vcardslice.h"
#include "vcardtestfiles.h"

#include <QTest>

namespace {

// What a card says, in one text: comparing it before and after a write shows that nothing
// else changed meaning.
QString meaning(const VCardContact& c)
{
    QStringList parts{c.uid,
                      c.formattedName,
                      c.firstName,
                      c.middleName,
                      c.lastName,
                      c.nickname,
                      c.firstNamePhonetic,
                      c.middleNamePhonetic,
                      c.lastNamePhonetic,
                      c.birthday ? c.birthday->date.toString() : QString(),
                      c.primaryEmail,
                      QString::number(c.photoLine)};
    for (const VCardOtherDate& d : c.otherDates)
        parts << d.identifier << d.label << d.date.date.toString();
    for (const VCardEmail& e : c.emails)
        parts << e.identifier << e.label << e.address;
    return parts.join(u'|');
}

// What a list of dates shows of a card: everything but the e-mail addresses and the picture.
QString datesMeaning(const VCardContact& c)
{
    QStringList parts{c.uid,
                      c.formattedName,
                      c.firstName,
                      c.middleName,
                      c.lastName,
                      c.nickname,
                      c.firstNamePhonetic,
                      c.middleNamePhonetic,
                      c.lastNamePhonetic,
                      c.birthday ? c.birthday->date.toString() : QString()};
    for (const VCardOtherDate& d : c.otherDates)
        parts << d.identifier << d.label << d.date.date.toString()
              << QString::number(d.readOnly);
    for (const VCardExtension& e : c.extensions)
        parts << QString::fromLatin1(e.name) << e.value;
    return parts.join(u'|');
}

} // namespace

class TestVCardCorpus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyFile_data()
    {
        QTest::addColumn<QString>("path");
        // Our fixtures in the test's own entry, the real-world vCards in its corpus entry.
        if (!VCardTestFiles::isCorpusRun()) {
            for (const QString& path : VCardTestFiles::fixtures())
                QTest::newRow(qPrintable(QStringLiteral("fixture ") + QFileInfo(path).fileName()))
                    << path;
            return;
        }
        QM_REQUIRE_VCARD_CORPUS();
        for (const QString& path : VCardTestFiles::corpus())
            QTest::newRow(qPrintable(QDir(VCardTestFiles::corpusDir()).relativeFilePath(path)))
                << path;
    }

    // Reading survives the file; unchanged it is written back byte for byte; a flag written
    // into a writable card adds exactly its line before END:VCARD and changes nothing else;
    // a flag for another date adds its PROP-ID to that one line only.
    void everyFile()
    {
        QFETCH(QString, path);
        const QByteArray bytes = VCardTestFiles::read(path);
        const VCardFile file = VCardFile::parse(bytes);
        QCOMPARE(VCardEditor(file).result(), bytes);

        for (int i = 0; i < file.cards().size(); ++i) {
            const VCard& card = file.cards().at(i);
            const VCardContact contact = VCardContact::read(file, card);
            // Read for its dates alone, a card says the same of them.
            QCOMPARE(datesMeaning(VCardContact::read(file, card, VCardReading::Dates)),
                     datesMeaning(contact));
            if (!card.isWritable())
                continue;
            {
                VCardEditor editor(file);
                QVERIFY(VCardContactEditor(editor, i).setExtension("X-QUILLMERE-ACTIVE",
                                                                   QStringLiteral("0")));
                const QByteArray expected = bytes.first(card.endLineBegin) +
                                            "X-QUILLMERE-ACTIVE:0" + card.lineEnding +
                                            bytes.sliced(card.endLineBegin);
                QCOMPARE(editor.result(), expected);
                const VCardFile again = VCardFile::parse(editor.result());
                QCOMPARE(again.cards().size(), file.cards().size());
                const VCardContact after = VCardContact::read(again, again.cards().at(i));
                QCOMPARE(meaning(after), meaning(contact));
                QCOMPARE(after.extension("X-QUILLMERE-ACTIVE")->value, QStringLiteral("0"));

                // Edited alone and spliced back between the bytes around it, the card gives
                // the same file, and its own check accepts it.
                const std::optional<VCardFile> alone =
                    VCardSlice::parseCard(bytes, card.begin, card.end);
                QVERIFY(alone);
                VCardEditor one(*alone);
                QVERIFY(VCardContactEditor(one, 0).setExtension("X-QUILLMERE-ACTIVE",
                                                                QStringLiteral("0")));
                QString why;
                QVERIFY2(VCardSlice::verifyCard(one, VCardFile::parse(one.result()), &why),
                         qPrintable(why));
                QCOMPARE(bytes.first(card.begin) + one.result() + bytes.sliced(card.end), expected);
            }
            if (contact.otherDates.isEmpty())
                continue;
            const VCardOtherDate& entry = contact.otherDates.last();
            VCardEditor editor(file);
            VCardContactEditor writer(editor, i);
            QVERIFY(writer.ensurePropId(entry.identifier));
            QVERIFY(writer.setExtensionList("X-QUILLMERE-INACTIVE-DATES", {entry.identifier}));
            const QByteArray result = editor.result();
            const VCardLine& line = card.lines.at(entry.line);
            const qsizetype grown = result.size() - bytes.size();
            QCOMPARE(result.first(line.begin), bytes.first(line.begin));
            QCOMPARE(result.sliced(card.endLineBegin + grown), bytes.sliced(card.endLineBegin));
            const VCardFile again = VCardFile::parse(result);
            const VCardContact after = VCardContact::read(again, again.cards().at(i));
            QCOMPARE(meaning(after), meaning(contact));
            // What matters is that the identifier the inactive list names still finds the
            // date; a read-only entry is never rewritten, so it keeps its derived one.
            QCOMPARE(after.otherDates.last().identifier, entry.identifier);
            QCOMPARE(after.otherDates.last().hasPropId, !entry.readOnly);
            QCOMPARE(after.extension("X-QUILLMERE-INACTIVE-DATES")->value, entry.identifier);
        }
    }

    void corpusIsThere()
    {
        QM_REQUIRE_VCARD_CORPUS();
        int cards = 0;
        int writable = 0;
        for (const QString& path : VCardTestFiles::corpus()) {
            const VCardFile file = VCardFile::parse(VCardTestFiles::read(path));
            cards += int(file.cards().size());
            for (const VCard& c : file.cards())
                writable += c.isWritable() ? 1 : 0;
        }
        qInfo("corpus: %d cards, %d of them writable", cards, writable);
        QVERIFY(writable > 50);
    }
};

QTEST_GUILESS_MAIN(TestVCardCorpus)
#include "tst_vcardcorpus.moc"
