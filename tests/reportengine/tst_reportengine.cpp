/*
 * Builds small reports in memory, has Generate() lay them out and checks the returned pages: where
 * rows break, which events fire, what sums and sub-reports print and where each text sits in
 * millimetres. Sample reports supply the band layout for the paging tests, while the alignment and
 * print-date tests assemble their own from a single empty row. The last test writes generated
 * pages to a PDF and reads it back with pdfinfo and pdftotext, so both programs must be on the
 * path. Expected numbers use Brazilian separators, which depend on the default locale set before
 * the first test.
 */
#include "reportengine/display_format.h"
#include "reportengine/report.h"
#include "support/sample_report.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace reportengine;

namespace {

// The cast gives QCOMPARE the same type as the int columns of the data tables.
int countTexts(const Page &page, const std::function<bool(const QString &)> &match)
{
    return static_cast<int>(std::count_if(page.texts.begin(), page.texts.end(), [&](const PageText &t) { return match(t.text); }));
}

// Exact match, first hit in page order, null when absent. The pointer refers into the page, so the
// page list must outlive it.
const PageText *findText(const Page &page, const QString &text)
{
    for (const PageText &t : page.texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

// Returns standard output only. A program that cannot start gives an empty string, which then
// fails the caller's pattern checks.
QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

}

class TestReportEngine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void pagesBreakWhereTheBandHeightsPutThem_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("rowsPerPage");
        QTest::newRow("one row") << 1 << QList<int>{1};
        // The 0 stands for a second page without detail rows: the thirtieth row leaves no room for
        // the summary, which moves on alone.
        QTest::newRow("30 rows fill a page, the summary follows") << 30 << QList<int>{30, 0};
        QTest::newRow("the 31st starts page 2") << 31 << QList<int>{30, 1};
        QTest::newRow("61 rows") << 61 << QList<int>{30, 30, 1};
    }
    void pagesBreakWhereTheBandHeightsPutThem()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, rowsPerPage);
        SampleReport sample(rows);
        const QList<Page> generated = sample.report.Generate();
        QCOMPARE(generated.size(), rowsPerPage.size());
        for (int i = 0; i < generated.size(); ++i) {
            QCOMPARE(generated[i].boxes.size(), rowsPerPage[i]); // one frame per detail row
            QVERIFY(findText(generated[i], "Sample list"));
            QVERIFY(findText(generated[i], QString::number(i + 1)));
        }
        // Rows print their own number, so the count expected on page one is also the text of its
        // last row: with 31 rows that is "30".
        const PageText *lastOnFirstPage = findText(generated.first(), QString::number(rowsPerPage.first()));
        QVERIFY(lastOnFirstPage);
        // Top margin, offset of the first detail row, one row height for each row before this one,
        // then the text's offset inside its band. For 30 rows: 6.35 + 46.567 + 29 × 4.763 + 0.8 =
        // 191.844 mm; for one row the product is zero and the result is 53.717 mm.
        QCOMPARE(lastOnFirstPage->rect.top, 6.35 + 46.567 + (rowsPerPage.first() - 1) * 4.763 + 0.8);
    }

    void anEmptyPipelineGivesOneBlankPage()
    {
        SampleReport sample(0);
        const QList<Page> pages = sample.report.Generate();
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages[0].texts.isEmpty() && pages[0].boxes.isEmpty());
        // Without rows no band fires, not even the header; only the report's own event does.
        QCOMPARE(sample.events, QStringList{"report"});
    }

    void eventsComeInPrintingOrder()
    {
        SampleReport sample(31);
        sample.report.Generate();
        QStringList expected{"report", "header"};
        for (int i = 0; i < 30; ++i)
            expected << "detail";
        // The thirty-first row closes page one with a footer and opens page two with a header. On
        // the last page the summary comes before the footer.
        expected << "footer" << "header" << "detail" << "summary" << "footer";
        QCOMPARE(sample.events, expected);
    }

    void sumsRunOverAllPagesAndRestartWithEachGeneration()
    {
        SampleReport sample(61);
        for (int generation = 0; generation < 2; ++generation) {
            const QList<Page> pages = sample.report.Generate();
            // The samples add 0.5 per row, so 61 rows give 30,5. A sum not reset between
            // generations would show 61,0 the second time, and one reset at each page would show
            // 0,5.
            QVERIFY(findText(pages.last(), "30,5"));
        }
    }

    void subReportPlacements_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("legendRows");
        QTest::addColumn<QList<int>>("legendTitlePerPage");
        QTest::addColumn<QList<int>>("legendRowsPerPage");
        QTest::newRow("fits on the page") << 1 << 3 << QList<int>{1} << QList<int>{3};
        // After 20 rows page one has space for the title and six legend rows. Ten do not fit there
        // but do fit on one page, so the title and all ten move.
        QTest::newRow("moves to the next page whole") << 20 << 10 << QList<int>{0, 1} << QList<int>{0, 10};
        // Forty rows exceed a whole page, so moving would not help: six print under the title,
        // then 30 and 4 follow on pages without it.
        QTest::newRow("continues without its title") << 20 << 40 << QList<int>{1, 0, 0} << QList<int>{6, 30, 4};
    }
    void subReportPlacements()
    {
        QFETCH(int, rows);
        QFETCH(int, legendRows);
        QFETCH(QList<int>, legendTitlePerPage);
        QFETCH(QList<int>, legendRowsPerPage);
        SampleReport sample(rows, legendRows);
        const QList<Page> pages = sample.report.Generate();
        QCOMPARE(pages.size(), legendTitlePerPage.size());
        for (int i = 0; i < pages.size(); ++i) {
            QCOMPARE(countTexts(pages[i], [](const QString &t) { return t == u"Legend"; }), legendTitlePerPage[i]);
            // Legend rows are recognised by their initial C, so no other text of the sample may
            // begin with that letter.
            QCOMPARE(countTexts(pages[i], [](const QString &t) { return t.startsWith(u'C'); }), legendRowsPerPage[i]);
            QVERIFY(findText(pages[i], "Sample list")); // continuation pages carry the main header
        }
        // The main report's total, 10,0 for 20 rows or 0,5 for one, stays on page one even when
        // the legend moves on.
        QVERIFY(findText(pages.first(), "10,0") || findText(pages.first(), "0,5"));
    }

    void textsAnchorOnTheirAlignmentSide_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("autoSize");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("self-sizing left") << int(Alignment::Left) << true << "Lote" << "left";
        QTest::newRow("self-sizing right grows to the left") << int(Alignment::Right) << true << "Serviço de Inspeção Federal - 1234 - Barretos" << "right";
        QTest::newRow("self-sizing centred") << int(Alignment::Center) << true << "Animais" << "centre";
        QTest::newRow("fixed box keeps its box") << int(Alignment::Right) << false << "1,0" << "box";
        QTest::newRow("too wide for a fixed centred box") << int(Alignment::Center) << false << "Departamento de Insp" << "centre";
        QTest::newRow("too wide for a fixed left box") << int(Alignment::Left) << false << "Departamento de Insp" << "left";
    }
    void textsAnchorOnTheirAlignmentSide()
    {
        QFETCH(int, alignment);
        QFETCH(bool, autoSize);
        QFETCH(QString, text);
        QFETCH(QString, anchor);
        Report report;
        RowsPipeline rows;
        // One empty row makes the detail band print once; with no rows the page would be blank.
        // The report gets a plain pointer, so the pipeline stays the test's own.
        rows.rows.append(QVariantMap());
        report.pipeline = &rows;
        report.DetailBand = std::make_unique<Band>("detail", 10);
        const MmRect box{100, 1, 8, 3};
        report.DetailBand->add<Label>("text", box, text, Font{"Arial", 7, true, false}, Alignment(alignment), autoSize);
        const QList<Page> pages = report.Generate();
        const PageText &placed = pages.first().texts.first();
        // With the margin the box runs from 106.35 to 114.35 mm and its centre is 110.35. Those
        // are the three points a text may be anchored on, however wide it gets.
        const double left = 6.35 + box.left;
        if (anchor == u"left")
            QCOMPARE(placed.rect.left, left);
        else if (anchor == u"right")
            QVERIFY(qAbs(placed.rect.left + placed.rect.width - (left + box.width)) < 1e-9);
        else if (anchor == u"centre")
            QVERIFY(qAbs(placed.rect.left + placed.rect.width / 2 - (left + box.width / 2)) < 1e-9);
        else
            QVERIFY(placed.rect.left == left && placed.rect.width == box.width);
        // Were the width still 8, the left, right and centre checks would all hold together and
        // tell nothing about the anchor, so the width must really have changed.
        if (anchor != u"box")
            QVERIFY(placed.rect.width > 0 && placed.rect.width != box.width);
    }

    void formatsFollowTheLocale_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // The format has a positive and a negative section and is written with a comma for
        // grouping and a point for decimals; the output takes the locale's separators instead, so
        // 1234.5 becomes 1.234,5.
        QTest::newRow("zero is printed") << QVariant(0.0) << "#,0.0;-#,0.0" << "0,0";
        QTest::newRow("a half") << QVariant(12.5) << "#,0.0;-#,0.0" << "12,5";
        QTest::newRow("grouping and decimals") << QVariant(1234.5) << "#,0.0;-#,0.0" << "1.234,5";
        QTest::newRow("negative") << QVariant(-3.0) << "#,0.0;-#,0.0" << "-3,0";
        QTest::newRow("whole number grouped") << QVariant(1234.0) << "#,0;-#,0" << "1.234";
        QTest::newRow("whole number zero") << QVariant(0) << "#,0;-#,0" << "0";
        QTest::newRow("date") << QVariant(QDateTime(QDate(2026, 12, 4), QTime(0, 0))) << "dd/mm/yyyy" << "04/12/2026";
        // Null prints as nothing, unlike zero, which prints as 0,0.
        QTest::newRow("null") << QVariant() << "#,0.0;-#,0.0" << "";
        // Text is not turned into a number, so its leading zero survives.
        QTest::newRow("text without format") << QVariant("07") << "" << "07";
    }
    void formatsFollowTheLocale()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(formatValue(value, format), expected);
    }

    void thePrintDateUsesTheGivenDatePatternAndTheLongTime()
    {
        Report report;
        RowsPipeline rows;
        rows.rows.append(QVariantMap());
        report.pipeline = &rows;
        report.FooterBand = std::make_unique<Band>("footer", 5);
        auto &stamp = report.FooterBand->add<SystemVariable>("stamp", MmRect{0, 0, 30, 4}, SystemVariableKind::PrintDateTime,
                                                             Font{}, Alignment::Left);
        stamp.datePattern = "dd/mm/yyyy";
        const QString text = report.Generate().first().texts.first().text;
        // The clock moves, so only the shape is checked. The anchors also reject anything after
        // the seconds, such as a time zone name.
        QVERIFY2(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$").match(text).hasMatch(), qPrintable(text));
    }

    void aPdfHasItsTextsWhereThePagesPutThem()
    {
        SampleReport sample(31);
        const QList<Page> pages = sample.report.Generate();
        QTemporaryDir dir;
        const QString pdf = dir.filePath("sample.pdf");
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        WritePdf(pages, file);
        // Closing flushes the file before the external tools open it.
        file.close();
        const QString info = run("pdfinfo", {pdf});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2\\n")), qPrintable(info));
        // Qt writes the page box in whole points: 842 x 595 pt, A4 to within 0.1 mm.
        const auto size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        QVERIFY(qAbs(size.captured(1).toDouble() * 25.4 / 72 - 297) < 0.1);
        // Rounding to whole points nearly uses up the tolerance: 595 pt is 209.903 mm, 0.097 short
        // of 210, while 842 pt is 297.039 mm.
        QVERIFY(qAbs(size.captured(2).toDouble() * 25.4 / 72 - 210) < 0.1);

        struct Word {
            QString text;
            double left, top, right;
        };
        QList<Word> words;
        const double ptToMm = 25.4 / 72;
        const QRegularExpression wordPattern(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>");
        // Restricted to page one, because the loop below compares with the first page's texts
        // only.
        for (const auto &m : wordPattern.globalMatch(run("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"})))
            words.append({m.captured(4), m.captured(1).toDouble() * ptToMm, m.captured(2).toDouble() * ptToMm,
                          m.captured(3).toDouble() * ptToMm});
        int checked = 0;
        for (const PageText &text : pages.first().texts) {
            if (text.text.contains(u' '))
                continue; // pdftotext reports words
            const bool found = std::any_of(words.begin(), words.end(), [&](const Word &w) {
                // A right-aligned text is measured back from its right edge using the word's real
                // width in the PDF: a box at 100 mm, 8 wide, with a 5 mm word gives 103. Other
                // alignments are compared at the left edge.
                const double expectedLeft = text.alignment == Alignment::Right ? text.rect.left + text.rect.width - (w.right - w.left)
                                                                               : text.rect.left;
                return w.text == text.text && qAbs(w.left - expectedLeft) < 0.2 && w.top >= text.rect.top - 0.2
                       && w.top < text.rect.top + text.rect.height;
            });
            QVERIFY2(found, qPrintable(QStringLiteral("%1 at %2, %3").arg(text.text).arg(text.rect.left).arg(text.rect.top)));
            ++checked;
        }
        // Guards against a loop that skips nearly everything; the 30 row numbers on page one alone
        // reach this.
        QVERIFY(checked >= 30);
    }
};

// Measuring and drawing text needs Qt's font system, which requires the GUI application this macro
// creates.
QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
