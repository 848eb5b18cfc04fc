// Printing the list to a PDF file: every name is on the paper, nothing lies in the one-inch
// margins, and the column titles head every page.

#include "listwindow/tableprinter.h"
#include "listwindowfixture.h"

#include <QFontMetricsF>

#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

namespace {

// One word as placed on the paper. The page counts from 0, and the box is in the same points as
// the page size, so both can be compared directly.
struct Word
{
    int page;
    double xMin, yMin, xMax, yMax;
    QString text;
};

// The words of a PDF with their boxes, in points, from pdftotext's bounding-box output.
QList<Word> pdfWords(const QString& pdf, double* pageWidth, double* pageHeight)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // A failed or timed-out run gives an empty list and leaves the page size untouched; the caller
    // has to check for the empty list before using either.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    QList<Word> words;
    // Raised at each page tag, so the words after the first tag get page 0.
    int page = -1;
    static const QRegularExpression pageTag(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression wordTag(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    // Both patterns are tried on single lines, so a tag has to stand whole on its line to be
    // found.
    for (const QString& line : html.split(QLatin1Char('\n'))) {
        // Each page tag overwrites the size, so the caller gets that of the last page. Measuring
        // all words against it assumes that the pages are equally large.
        if (const auto m = pageTag.match(line); m.hasMatch()) {
            ++page;
            *pageWidth = m.captured(1).toDouble();
            *pageHeight = m.captured(2).toDouble();
        } else if (const auto w = wordTag.match(line); w.hasMatch()) {
            // The text is kept as it stands in the output; escaped characters are not decoded.
            words.append({page, w.captured(1).toDouble(), w.captured(2).toDouble(),
                          w.captured(3).toDouble(), w.captured(4).toDouble(), w.captured(5)});
        }
    }
    return words;
}

} // namespace

// Qt Test runs each test once for every row that the function of the same name with _data adds.
class TestListPrint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printsEveryRowInsideTheMargins_data();
    void printsEveryRowInsideTheMargins();
    void titlesFitInBoldAndTheTableSpansThePage_data();
    void titlesFitInBoldAndTheTableSpansThePage();
};

void TestListPrint::printsEveryRowInsideTheMargins_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("longName");
    QTest::newRow("one page") << 5 << QString();
    // Many pages, and a name so long that the table is scaled down to the page width.
    QTest::newRow("pages and a wide column")
        << 150
        << QStringLiteral("Maximiliana-Theodora-Wilhelmina-Konstanze-Friederike von "
                          "Hohenzollern-Sigmaringen-Württemberg-Hohenlohe-Langenburg");
}

void TestListPrint::printsEveryRowInsideTheMargins()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed (scripts/install-deps installs poppler-utils)");
    QFETCH(int, count);
    QFETCH(QString, longName);
    QMEventList birthdays;
    // The number is padded to three digits, so 7 gives "Person007": a name without spaces, which
    // comes back from the PDF as one word. The day stays between 1 and 28 and so exists in every
    // month; 59 gives 4 December 2009.
    for (int i = 0; i < count; ++i)
        birthdays.append(listBirthday(QStringLiteral("Person%1").arg(i, 3, 10, QLatin1Char('0')),
                                      gmtDate(1950 + i % 60, 1 + i % 12, 1 + i % 28)));
    if (!longName.isEmpty())
        birthdays.append(listBirthday(longName, gmtDate(1999, 9, 9)));
    ListWindowWorld world(birthdays);
    AllBirthdaysController& c = world.make();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Has to come before the margins are read and the list is printed, as both use the page layout
    // of this printer.
    AllBirthdaysController::printInfo(printer);
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Point);
    // 72 points are one inch.
    QCOMPARE(margins, QMarginsF(72, 72, 72, 72));
    c.printTo(printer);

    double width = 0;
    double height = 0;
    const QList<Word> words = pdfWords(pdf, &width, &height);
    // Also catches a failed pdftotext, and makes sure that the search for the leftmost word below
    // has something to find.
    QVERIFY(!words.isEmpty());
    QSet<QString> texts;
    QSet<int> pagesWithTitles;
    int pages = 0;
    for (const Word& w : words) {
        texts.insert(w.text);
        // Pages count from 0, so a word on page 2 means at least 3 pages.
        pages = std::max(pages, w.page + 1);
        // No person here is called "Name", so this word can only come from the column title.
        if (w.text == QLatin1String("Name"))
            pagesWithTitles.insert(w.page);
        // Half a point of slack for the rounding of glyph boxes.
        QVERIFY2(w.xMin >= 71.5 && w.yMin >= 71.5 && w.xMax <= width - 71.5 &&
                     w.yMax <= height - 71.5,
                 qPrintable(QStringLiteral("'%1' at %2,%3-%4,%5 on page %6")
                                .arg(w.text)
                                .arg(w.xMin)
                                .arg(w.yMin)
                                .arg(w.xMax)
                                .arg(w.yMax)
                                .arg(w.page)));
    }
    for (const QMEventPtr& e : c.birthdays()) {
        // The long name has spaces and comes back as several words, so it is never found whole;
        // its first word is looked up instead.
        if (e->name() != longName)
            QVERIFY2(texts.contains(e->name()), qPrintable(e->name()));
    }
    if (!longName.isEmpty())
        QVERIFY(
            texts.contains(QStringLiteral("Maximiliana-Theodora-Wilhelmina-Konstanze-Friederike")));
    // The set holds each page once, so the sizes agree only if no page lacks the title.
    QCOMPARE(pagesWithTitles.size(), pages);
    // Whole titles, each on every page; the last one ends at the right margin: the table is as
    // wide as the page.
    for (const char* title : {"Date", "When", "Age", "Active", "Locked", "Source"}) {
        // Compares whole words, so a shortened title such as "Activ" is not counted.
        const qsizetype found = std::count_if(words.cbegin(), words.cend(), [&](const Word& w) {
            return w.text == QLatin1String(title);
        });
        QVERIFY2(found == pages, title);
    }
    for (const Word& w : words) {
        // The title may end up to 24 points before the margin, which leaves room for the space
        // inside the cell. On a page 612 points wide it has to end beyond 516.
        if (w.text == QLatin1String("Source"))
            QVERIFY2(w.xMax > width - 72 - 24, qPrintable(QString::number(w.xMax)));
    }
    // Both sides are truth values: 5 people have to fit on one page, 150 and the long name have to
    // take more.
    QCOMPARE(pages > 1, count > 100);
    // The table starts at the left margin, not centred.
    const double left =
        std::min_element(words.cbegin(), words.cend(), [](const Word& a, const Word& b) {
            return a.xMin < b.xMin;
        })->xMin;
    // The margin ends at 72, so 8 points remain for the space between the table's edge and its
    // first text.
    QVERIFY(left < 80);
}

void TestListPrint::titlesFitInBoldAndTheTableSpansThePage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("pageWidth");
    QTest::newRow("narrower than the page") << QStringLiteral("Ada") << qreal(470);
    // The long name on a narrow page forces a scale below 1; the row above needs no shrinking.
    QTest::newRow("wider than the page")
        << QStringLiteral("Maximiliana-Theodora-Wilhelmina-Konstanze-Friederike von "
                          "Hohenzollern-Sigmaringen-Württemberg-Hohenlohe-Langenburg")
        << qreal(300);
}

// The titles are printed bold: each column has room for its title in bold ("Active", not
// "Activ"), and the columns together are as wide as the page.
void TestListPrint::titlesFitInBoldAndTheTableSpansThePage()
{
    QFETCH(QString, name);
    QFETCH(qreal, pageWidth);
    ListWindowWorld world({listBirthday(name, gmtDate(1999, 9, 9))});
    AllBirthdaysController& c = world.make();
    // The model belongs to the controller's table, so the world has to outlive this reference.
    const QAbstractItemModel& model = *c.table()->model();
    QFont font(QStringLiteral("DejaVu Sans"), 10);
    QFont bold = font;
    bold.setBold(true);
    const QFontMetricsF metrics(font);
    const QFontMetricsF titles(bold);
    // The cells are measured with the plain font and the titles with the bold one, as they are
    // printed.
    const TablePrinter::Layout layout = TablePrinter::layOut(model, metrics, titles, pageWidth);
    // Checked first, because the loop indexes the widths by the model's columns.
    QCOMPARE(layout.widths.size(), model.columnCount());
    qreal total = 0;
    for (int column = 0; column < model.columnCount(); ++column) {
        const QString title = model.headerData(column, Qt::Horizontal).toString();
        // A width includes the padding on both sides, so it is taken off twice before the title is
        // compared. Widths and metrics are both unscaled here.
        QVERIFY2(layout.widths[column] - 2 * layout.padding >= titles.horizontalAdvance(title),
                 qPrintable(title));
        total += layout.widths[column];
    }
    // Makes sure that bold really is wider in this font; otherwise the check above would also pass
    // for columns measured with the plain font.
    QVERIFY(titles.horizontalAdvance(QStringLiteral("Locked")) >
            metrics.horizontalAdvance(QStringLiteral("Locked")));
    // The widths are those before scaling: a total of 600 on a page of 300 needs a scale of 0.5.
    // The tolerance takes up floating-point rounding.
    QVERIFY(qAbs(total * layout.scale - pageWidth) < 0.01);
    // At 470 the scale must not fall below 1, at 300 it must.
    QCOMPARE(layout.scale < 1, pageWidth < 400);
}

// The controller builds widgets, so the test needs the full QApplication that this macro creates.
QTEST_MAIN(TestListPrint)
#include "tst_listprint.moc"
