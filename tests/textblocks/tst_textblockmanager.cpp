/*
 * Checks how the shared manager expands whole templates, how TokenForm turns placeholders into
 * coloured tokens and back, and how AttributedString keeps its format ranges through replacements.
 * Expansion and conversion take the blocks one after another in their registered order, each
 * replacing its own placeholder throughout the text, and many cases here follow from that order.
 * Events from ann count how often they are asked for their name, date or picture, which shows what
 * an expansion really needed. The tests run in US English from init unless they install another
 * locale, and cleanup uninstalls it after each row.
 */
#include "model/birthday.h"
#include "platform/localization.h"
#include "testenvironment.h"
#include "testevent.h"
#include "textblocks/eventblocks.h"
#include "textblocks/textblockformatter.h"
#include "textblocks/textblockmanager.h"
#include "textblocks/tokenform.h"

#include <QPalette>
#include <QTest>
#include <QTextDocument>
#include <QTranslator>

Q_DECLARE_METATYPE(TextBlockValue)

namespace {

TextBlockManager& manager()
{
    return TextBlockManager::sharedTextBlockManager();
}

// Shared by the whole file. It is a Thursday, so for Ann's birthday on 10 May 1977 %D is 1, %N is
// "tomorrow", %a is "Fri", %t is 46 and %T is 47.
const DateComponents ref = referenceDay(2024, 5, 9);

// Ann's birthday is tomorrow.
std::shared_ptr<TestEvent> ann(const QString& name = QStringLiteral("Ann"))
{
    return TestEvent::create(name, DateComponents(1977, 5, 10));
}

QString textOf(const TextBlockValue& v)
{
    return isText(v) ? std::get<QString>(v) : QStringLiteral("<not text>");
}

// Gives one short description a translation of its own, on top of the installed table.
class OverrideTranslator : public QTranslator
{
public:
    OverrideTranslator(const char* context, const char* key, QString text)
        : m_context(context), m_key(key), m_text(std::move(text))
    {
    }
    // A QTranslator with no file loaded reports itself as empty. This one has an entry, so it must
    // say otherwise.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        // A null string means "not found" and lets Qt go on to the next translator, so every other
        // text keeps its normal translation.
        return qstrcmp(context, m_context) == 0 && qstrcmp(sourceText, m_key) == 0 ? m_text
                                                                                   : QString();
    }

private:
    // The two pointers are kept without copying what they point to, so callers must pass strings
    // that outlive the translator, such as literals.
    const char* m_context;
    const char* m_key;
    QString m_text;
};

} // namespace

class TestTextBlockManager : public QObject
{
    Q_OBJECT

private:
    ScopedSettings m_settings;

private Q_SLOTS:
    // Runs before every row. A test that needs another language installs it on top of this.
    void init() { Localization::install(QLocale(QStringLiteral("en_US"))); }
    void cleanup() { Localization::uninstall(); }

    void registersTheBlocksInOrderOnce()
    {
        QStringList ids;
        for (const TextBlock* b : manager().textBlocks())
            ids << b->identifier();
        // The order is part of the behaviour: a value inserted by one block is scanned by the
        // blocks after it, so moving an entry changes what nested placeholders give.
        QCOMPARE(ids,
                 QStringList({"%n", "%D", "%N", "%W", "%t", "%T", "%a", "%A", "%e", "%d", "%M",
                              "%m", "%b", "%B", "%y", "%Y", "<QMSpecialColumn:AddressBookImage>"}));
        QCOMPARE(&manager(), &TextBlockManager::sharedTextBlockManager());

        const auto images = manager().textBlocksReturningClass(ValueClass::Image);
        QCOMPARE(images.size(), 1);
        // The picture block is the only one of class Image and stands last, so the first sixteen
        // are exactly the text blocks.
        QCOMPARE(images.first(), manager().textBlocks().last());
        QCOMPARE(manager().textBlocksNotReturningClass(ValueClass::Image),
                 manager().textBlocks().mid(0, 16));
        QCOMPARE(manager().textBlocksReturningClass(ValueClass::Text),
                 manager().textBlocks().mid(0, 16));
        // With just two classes in use, leaving out the text blocks must give the same list as
        // asking for the image blocks.
        QVERIFY(manager().textBlocksNotReturningClass(ValueClass::Text) == images);
    }

    void expandsTemplates_data()
    {
        QTest::addColumn<QString>("templateString");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // How often the event may be asked for its name: once for each %n in the template, and not
        // at all without one.
        QTest::addColumn<int>("nameCalls");

        QTest::newRow("empty") << ""
                               << "Ann"
                               << "" << 0;
        QTest::newRow("no placeholder") << "Happy day, 100% sure"
                                        << "Ann"
                                        << "Happy day, 100% sure" << 0;
        QTest::newRow("dock entry") << "%n – %N"
                                    << "Ann"
                                    << "Ann – tomorrow" << 1;
        // There is no escape for a percent sign. The "%n" at offset 1 is replaced and the first
        // "%" stays as it is.
        QTest::newRow("double percent") << "%%n"
                                        << "Carl"
                                        << "%Carl" << 1;
        // The name block's "%" and "Ann" make "%A", which the full weekday block comes to later.
        QTest::newRow("double percent, name making a placeholder") << "%%n"
                                                                   << "Ann"
                                                                   << "Fridaynn" << 1;
        QTest::newRow("trailing percent") << "%n%"
                                          << "Ann"
                                          << "Ann%" << 1;
        // No block has the identifier "%x", so it stays in the text and does not stop the others.
        QTest::newRow("percent x") << "%x %n"
                                   << "Ann"
                                   << "%x Ann" << 1;
        // Identifiers are matched with regard to case, so "%N" is the day phrase and never the
        // name.
        QTest::newRow("N is not n") << "%N, %n"
                                    << "Ann"
                                    << "tomorrow, Ann" << 1;
        // The name is fetched anew for each occurrence, hence two calls.
        QTest::newRow("twice in a row") << "%n%n"
                                        << "Ann"
                                        << "AnnAnn" << 2;
        // %n is expanded first, so the "%Y" it brings in is still to come and becomes the year of
        // birth.
        QTest::newRow("name holding a later placeholder") << "%n"
                                                          << "Ann (%Y)"
                                                          << "Ann (1977)" << 1;
        // Inserted text is not searched again for the same placeholder, otherwise this name would
        // expand without end.
        QTest::newRow("name holding its own placeholder") << "%n!"
                                                          << "Ann %n"
                                                          << "Ann %n!" << 1;
        QTest::newRow("name not asked") << "%D days"
                                        << "Ann"
                                        << "1 days" << 0;
        // %t goes first and leaves "46%%T"; then %T matches the last two characters and one "%"
        // remains between the ages.
        QTest::newRow("percent between placeholders") << "%t%%T"
                                                      << "Ann"
                                                      << "46%47" << 0;
    }

    void expandsTemplates()
    {
        QFETCH(QString, templateString);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QFETCH(int, nameCalls);
        // A fresh event for each row, so its call counters hold only what this one expansion did.
        const auto event = ann(name);
        const TextBlockValue value =
            manager().processString(templateString, *event, ref, QLocale());
        QVERIFY(isText(value));
        QCOMPARE(std::get<QString>(value), expected);
        QCOMPARE(event->nameCalls, nameCalls);
        // A template without any "%" cannot hold a placeholder, so the event is not asked for its
        // date at all.
        if (!templateString.contains(u'%'))
            QCOMPARE(event->dateCalls, 0);
    }

    void aBlockYieldingNothingEndsTheExpansion()
    {
        // A name the event does not have, as opposed to an empty one.
        const auto nameless = ann(QString());
        // One block without a value makes the whole result nothing, not just its own part of the
        // text.
        QVERIFY(isNothing(manager().processString("%n – %N", *nameless, ref, QLocale())));
        // The missing name does no harm as long as the template has no %n.
        QCOMPARE(textOf(manager().processString("%N", *nameless, ref, QLocale())),
                 QStringLiteral("tomorrow"));
        // A QString made from "" is empty but not null, so the event does have a name and the rest
        // of the template is kept.
        const auto empty = ann(QLatin1String(""));
        QCOMPARE(textOf(manager().processString("%n – %N", *empty, ref, QLocale())),
                 QStringLiteral(" – tomorrow"));
    }

    void imageTemplatesYieldOnlyThePicture()
    {
        // The text and the %n around the picture's placeholder are there to be dropped: the result
        // is the picture alone.
        const QString tpl = QStringLiteral("Photo of %n: <QMSpecialColumn:AddressBookImage>");
        QCOMPARE(manager().classForProcessString(tpl), ValueClass::Image);
        QCOMPARE(manager().classForProcessString("<QMSpecialColumn:AddressBookImage>"),
                 ValueClass::Image);
        // The class depends on the complete identifier. The last of these lacks its ending and
        // therefore counts as plain text.
        for (const char* text : {"%n", "%N", "%n – %N", "", "<QMSpecialColumn:AddressBook>"})
            QCOMPARE(manager().classForProcessString(QString::fromUtf8(text)), ValueClass::Text);

        const auto listFileBirthday =
            Birthday::birthdayWithName("Ann", DateComponents(1977, 5, 10), true, false);
        QVERIFY(isNothing(manager().processString(tpl, *listFileBirthday, ref, QLocale())));

        // The bytes need not form a readable picture; the test only compares what comes out with
        // what went in.
        const Picture picture{QByteArrayLiteral("\x89PNG\r\n\x1a\n the picture's bytes")};
        const auto withPicture = ann();
        withPicture->setImage(picture);
        const TextBlockValue value = manager().processString(tpl, *withPicture, ref, QLocale());
        QVERIFY(isImage(value));
        QVERIFY(std::get<Picture>(value) == picture);
        QCOMPARE(withPicture->imageCalls, 1);
    }

    void convertsToTokensAndBack_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("tokens");
        QTest::newRow("en_US") << "en_US"
                               << "<Name> – <in 3 days>";
        QTest::newRow("de_DE") << "de_DE"
                               << "<Name> – <in 3 Tagen>";
    }

    void convertsToTokensAndBack()
    {
        QFETCH(QString, locale);
        QFETCH(QString, tokens);
        Localization::install(QLocale(locale));
        const QColor link = QPalette().color(QPalette::Link);

        // The last argument gives the direction: false turns placeholders into tokens, true turns
        // tokens into placeholders. No event is involved, so "in 3 days" is a fixed sample and not
        // a computed value.
        const AttributedString forward =
            TokenForm::attributedDescriptionForString(manager(), "%n – %N", false);
        QCOMPARE(forward.string(), tokens);
        // The second token starts after the separator's three characters: 6 + 3 = 9 in both
        // languages. Its length differs, 11 in English and 12 in German.
        const qsizetype second = tokens.indexOf(" – ") + 3;
        QCOMPARE(forward.formats().size(), 2);
        QCOMPARE(forward.formats().at(0).start, 0);
        QCOMPARE(forward.formats().at(0).length, 6);
        QCOMPARE(forward.formats().at(1).start, second);
        QCOMPARE(forward.formats().at(1).length, tokens.size() - second);
        for (const auto& r : forward.formats()) {
            QCOMPARE(r.format.foreground().color(), link);
            // The colour is the only property set, so a token brings no font or other styling
            // along.
            QCOMPARE(r.format.propertyCount(), 1);
        }
        // Position 6 is the space right after "<Name>"; the text between tokens must stay
        // unformatted.
        QVERIFY(forward.formatAt(6).isEmpty());

        const AttributedString back =
            TokenForm::attributedDescriptionForString(manager(), tokens, true);
        QCOMPARE(back.string(), QStringLiteral("%n – %N"));
        // Going back leaves plain text: placeholders carry no colour.
        QVERIFY(back.formats().isEmpty());

        // Every block's token is its own: the whole vocabulary survives the round trip.
        QStringList all;
        for (const TextBlock* b : manager().textBlocks())
            all << b->identifier();
        const QString everything = all.join(u' ');
        const AttributedString allTokens =
            TokenForm::attributedDescriptionForString(manager(), everything, false);
        // One range for each token, with the unformatted spaces between them.
        QCOMPARE(allTokens.formats().size(), all.size());
        QCOMPARE(
            TokenForm::attributedDescriptionForString(manager(), allTokens.string(), true).string(),
            everything);
    }

    void readsHandTypedTokens()
    {
        // Known tokens are replaced wherever they occur, and the misspelt "<Nme>" is kept as typed
        // instead of being dropped or rejected.
        QCOMPARE(TokenForm::attributedDescriptionForString(
                     manager(), "<Age today> years on <Tue>, <Nme>", true)
                     .string(),
                 QStringLiteral("%t years on %a, <Nme>"));
    }

    void tokensOfASelectedRowTakeTheSelectedTextColour()
    {
        const QPalette palette;
        const QColor selected = palette.color(QPalette::HighlightedText);
        const QColor link = palette.color(QPalette::Link);
        // If the palette had the same colour for both, the comparisons below could not tell which
        // one was chosen.
        QVERIFY(selected != link);

        QTextCharFormat selectedRow;
        selectedRow.setForeground(selected);
        selectedRow.setFontWeight(QFont::Bold);
        const AttributedString s =
            TokenForm::attributedDescriptionForString(manager(), "%n", false, selectedRow);
        QCOMPARE(s.formatAt(0).foreground().color(), selected);
        // The default attributes only choose the colour.
        QCOMPARE(s.formatAt(0).propertyCount(), 1);

        // A foreground other than the highlighted text colour does not mark a selected row, so the
        // token keeps the link colour.
        QTextCharFormat otherRow;
        otherRow.setForeground(QColor(1, 2, 3));
        QCOMPARE(TokenForm::attributedDescriptionForString(manager(), "%n", false, otherRow)
                     .formatAt(0)
                     .foreground()
                     .color(),
                 link);
    }

    void insertedTextIsScannedByLaterBlocksOnly()
    {
        // %N becomes "tomorrow %n, %a". The block for %n has already had its turn, so "%n" stays,
        // while %a comes later and becomes "Fri".
        OverrideTranslator translator("InNDaysTextBlock", "tomorrow",
                                      QStringLiteral("tomorrow %n, %a"));
        QCoreApplication::installTranslator(&translator);
        const TextBlockValue v = manager().processString("%N", *ann(), ref, QLocale());
        // Removed before the comparison, since a failing QCOMPARE leaves the function at once.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(textOf(v), QStringLiteral("tomorrow %n, Fri"));
    }

    void aTokenHoldingItsOwnPlaceholderEndsTheConversion()
    {
        // The token for %e contains "%e" itself. Each of the two occurrences in the template is
        // replaced once, and the search goes on behind the inserted token, so the conversion ends
        // with two tokens.
        OverrideTranslator translator("DayOfMonth", "Day (1-31)", QStringLiteral("Day %e"));
        QCoreApplication::installTranslator(&translator);
        const AttributedString s =
            TokenForm::attributedDescriptionForString(manager(), "%e.%e", false);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(s.string(), QStringLiteral("<Day %e>.<Day %e>"));
        QCOMPARE(s.formats().size(), 2);
    }

    void aTokenHoldingALaterPlaceholderIsConvertedInside()
    {
        // The later block's token lands inside the earlier one, which keeps its colour around it.
        OverrideTranslator translator("NameTextBlock", "Name (Textblock) <short>",
                                      QStringLiteral("Name %Y"));
        QCoreApplication::installTranslator(&translator);
        const AttributedString s =
            TokenForm::attributedDescriptionForString(manager(), "%n", false);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(s.string(), QStringLiteral("<Name <1977>>"));
        QCOMPARE(s.formats().size(), 3);
        QCOMPARE(s.formats().at(0).start, 0);
        QCOMPARE(s.formats().at(0).length, 6);
        QCOMPARE(s.formats().at(1).start, 6);
        QCOMPARE(s.formats().at(1).length, 6);
        QCOMPARE(s.formats().at(2).start, 12);
        QCOMPARE(s.formats().at(2).length, 1);
    }

    void formatterAdaptsTheTokenForm()
    {
        const TextBlockFormatter formatter;
        const QVariant templ(QStringLiteral("%n – %N"));
        QCOMPARE(formatter.stringForObjectValue(templ), QStringLiteral("<Name> – <in 3 days>"));
        QTextCharFormat attributes;
        attributes.setForeground(QPalette().color(QPalette::HighlightedText));
        const auto styled = formatter.attributedStringForObjectValue(templ, attributes);
        QVERIFY(styled.has_value());
        // The formatter must add nothing of its own: the result equals a direct conversion with
        // the same attributes.
        QCOMPARE(*styled, TokenForm::attributedDescriptionForString(manager(), "%n – %N", false,
                                                                    attributes));

        // Values that are not strings give an empty but not null string and no attributed one. A
        // list holding a template does not count as a template.
        for (const QVariant& other : {QVariant(42), QVariant(), QVariant(QStringList{"%n"})}) {
            const QString s = formatter.stringForObjectValue(other);
            QVERIFY(s.isEmpty() && !s.isNull());
            QVERIFY(!formatter.attributedStringForObjectValue(other, attributes).has_value());
        }

        QVariant value;
        QString error = QStringLiteral("untouched");
        // Text around the tokens passes through unchanged, and success leaves the caller's error
        // string alone.
        QVERIFY(formatter.getObjectValue(&value, "<Name> – <in 3 days> and text", &error));
        QCOMPARE(value, QVariant(QStringLiteral("%n – %N and text")));
        QCOMPARE(error, QStringLiteral("untouched"));

        // A half-typed token has to be accepted as it is, without changing text or cursor, or
        // nobody could type one character by character.
        QString partial = QStringLiteral("<Na");
        TextRange selection{3, 0};
        QVERIFY(formatter.isPartialStringValid(&partial, &selection, "<N", {2, 0}, &error));
        QCOMPARE(partial, QStringLiteral("<Na"));
        QCOMPARE(selection.location, 3);
    }

    void styledTextReplacesAcrossFormats_data()
    {
        QTest::addColumn<qsizetype>("position");
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("formatted");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("ranges"); // start+length of each range, in order

        // Start: "aaBBBccDD", B at 2..4 and D at 7..8 formatted.
        QTest::newRow("before all")
            << qsizetype(0) << qsizetype(1) << "xyz" << true << "xyzaBBBccDD"
            << "0+3 4+3 9+2";
        // Unformatted text put into the middle of a range splits it: one B stays at 2, the other
        // moves to 5.
        QTest::newRow("inside a range")
            << qsizetype(3) << qsizetype(1) << "--" << false << "aaB--BccDD"
            << "2+1 5+1 8+2";
        // Takes out the last B, both c and the first D. Each range it touches is cut back to what
        // is left of it.
        QTest::newRow("across ranges") << qsizetype(4) << qsizetype(4) << "X" << true << "aaBBXD"
                                       << "2+2 4+1 5+1";
        // Empty replacement text leaves no range of length zero, even though a format is given.
        QTest::newRow("removing one") << qsizetype(2) << qsizetype(3) << "" << true << "aaccDD"
                                      << "4+2";
        // The new text touches D and has the same format, yet it gets its own range; the next row
        // shows the same at the start of a range.
        QTest::newRow("insert at end")
            << qsizetype(9) << qsizetype(0) << "E" << true << "aaBBBccDDE"
            << "2+3 7+2 9+1";
        QTest::newRow("insert at a range start")
            << qsizetype(7) << qsizetype(0) << "E" << true << "aaBBBccEDD"
            << "2+3 7+1 8+2";
    }

    void styledTextReplacesAcrossFormats()
    {
        QFETCH(qsizetype, position);
        QFETCH(qsizetype, length);
        QFETCH(QString, text);
        QFETCH(bool, formatted);
        QFETCH(QString, expected);
        QFETCH(QString, ranges);
        QTextCharFormat f;
        f.setForeground(Qt::blue);
        AttributedString s(QStringLiteral("aaBBBccDD"));
        // Replaces the letters by themselves, only to put the format on them.
        s.replace(2, 3, QStringLiteral("BBB"), f);
        s.replace(7, 2, QStringLiteral("DD"), f);
        s.replace(position, length, text, formatted ? f : QTextCharFormat());
        // The ranges below are positions in this text, so it is compared first.
        QCOMPARE(s.string(), expected);
        QStringList got;
        for (const auto& r : s.formats())
            got << QStringLiteral("%1+%2").arg(r.start).arg(r.length);
        QCOMPARE(got.join(u' '), ranges);

        // Writing to a document must keep the text whole, whatever ranges it is divided into.
        QTextDocument document;
        s.writeTo(document);
        QCOMPARE(document.toPlainText(), expected);
    }

    // Replacing every occurrence at once gives what replacing them one by one gives, formats
    // of earlier replacements included (cut where an occurrence runs into them).
    void replaceAllIsReplaceOneByOne_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("replacement");
        // The earlier format covers "%ny". Replacing "%n" consumes two of its characters, so only
        // the y keeps it, now at position 7.
        QTest::newRow("longer") << "x%ny%n%nz"
                                << "%n"
                                << "<Name>";
        QTest::newRow("shorter") << "<Name> and <Name><Name>"
                                 << "<Name>"
                                 << "%n";
        QTest::newRow("empty") << "a%nb%n"
                               << "%n"
                               << "";
        // The earlier format covers positions 1 to 3. The second match, at 3 and 4, starts inside
        // it and ends outside; the result is "accBa".
        QTest::newRow("runs into formats") << "aBBBBBa"
                                           << "BB"
                                           << "c";
        // Matches are taken from the left and do not overlap: those at 0 and 2 become "bb", and
        // the last a is left over.
        QTest::newRow("overlapping needles") << "aaaaa"
                                             << "aa"
                                             << "b";
        QTest::newRow("none") << "plain"
                              << "%n"
                              << "<Name>";
    }
    void replaceAllIsReplaceOneByOne()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(QString, replacement);
        QTextCharFormat earlier, later;
        earlier.setForeground(Qt::red);
        later.setForeground(Qt::blue);
        // An empty format must remove the earlier one from the replaced places, and a given one
        // must take its place.
        for (const QTextCharFormat& format : {QTextCharFormat(), later}) {
            AttributedString one(text);
            // An earlier format over the middle of the text, as an earlier block leaves it.
            one.replace(1, 3, text.mid(1, 3), earlier);
            // Copied before the loop changes the original, so both ways start from the same text
            // and ranges.
            AttributedString all = one;
            // The search resumes behind the inserted text. That keeps a replacement from being
            // matched again and also holds when it is empty, where the next search starts at the
            // same position.
            for (qsizetype at = one.string().indexOf(needle); at >= 0;
                 at = one.string().indexOf(needle, at + replacement.size()))
                one.replace(at, needle.size(), replacement, format);
            all.replaceAll(needle, replacement, format);
            QCOMPARE(all.string(), one.string());
            // Compared before the loop, which would otherwise read past the end of the shorter
            // list.
            QCOMPARE(all.formats().size(), one.formats().size());
            for (qsizetype i = 0; i < one.formats().size(); ++i) {
                QCOMPARE(all.formats().at(i).start, one.formats().at(i).start);
                QCOMPARE(all.formats().at(i).length, one.formats().at(i).length);
                QCOMPARE(all.formats().at(i).format, one.formats().at(i).format);
            }
        }
    }

    // A template of a megabyte with thousands of placeholders: expanded, shown as tokens and
    // read back in time proportional to its length (each replacement copied the whole text).
    void aTemplateOfAMegabyte()
    {
        QString text;
        qsizetype units = 0;
        const QString filler(200, u'~');
        // Each unit is 27 characters of template plus 200 of filler, 227 in all, so the loop stops
        // after 4620 units with 27720 placeholders. The count goes up after each append and is
        // therefore the exact number of units.
        for (; text.size() < 1024 * 1024; ++units)
            text += QStringLiteral("%n is %t on %A, %e. %B %Y; ") + filler;
        const TextBlockManager& m = TextBlockManager::sharedTextBlockManager();
        const auto event = TestEvent::create(QStringLiteral("Ada"), DateComponents(1977, 5, 10));
        const TextBlockValue value =
            m.processString(text, *event, referenceDay(2024, 5, 1), QLocale(QLocale::English));
        QVERIFY(isText(value));
        QVERIFY(std::get<QString>(value).startsWith(QStringLiteral("Ada is ")));
        const AttributedString tokens = TokenForm::attributedDescriptionForString(m, text, false);
        // Six placeholders in each unit, each with its own coloured range.
        QCOMPARE(tokens.formats().size(), 6 * units);
        QCOMPARE(TokenForm::attributedDescriptionForString(m, tokens.string(), true).string(),
                 text);
    }
};

QTEST_GUILESS_MAIN(TestTextBlockManager)
#include "tst_textblockmanager.moc"
