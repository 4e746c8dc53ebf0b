#include "resumo_desclassificacoes/resumo_export.h"
#include "resumo_desclassificacoes/resumo_period.h"
#include "resumo_desclassificacoes/resumo_table.h"
#include "resumo_desclassificacoes/resumo_workbook.h"
#include "support/demo_report.h"
#include "support/resumo_fixture.h"
#include "support/workbook_reader.h"

#include <QtTest>
#include <memory>

using F = ResumoFixture;

namespace {

// A CSV of the report's (no field of these days needs quotes) as rows of cells.
QList<QStringList> csvCells(const QByteArray &csv)
{
    QList<QStringList> rows;
    for (const QString &line : QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        rows << line.split(u';');
    return rows;
}

// The CSV keeps a text that looks like a formula with a leading quote; a workbook cell holds
// it as text already.
QString unguarded(const QString &text) { return text.startsWith(u'\'') ? text.mid(1) : text; }

double printedNumber(const QString &text)
{
    bool ok = false;
    const double number = QLocale().toDouble(text, &ok);
    return ok ? number : qQNaN();
}

QDate excelDate(const QVariant &serial) { return QDate(1899, 12, 30).addDays(qint64(serial.toDouble())); }

// A cell of the workbook against the CSV's cell: numbers as numbers (to the printed
// precision), texts as texts, an empty cell as no cell.
QString cellDifference(const QVariant &cell, const QString &printed, bool number)
{
    if (printed.isEmpty())
        return cell.isValid() ? QStringLiteral("a cell where the CSV has none") : QString();
    if (number) {
        const double expected = printedNumber(printed);
        return cell.typeId() == QMetaType::Double && qAbs(cell.toDouble() - expected) < 0.05 ? QString()
                                                                                                : QStringLiteral("%1, not a number %2").arg(cell.toString(), printed);
    }
    return cell.typeId() == QMetaType::QString && cell.toString() == unguarded(printed) ? QString()
                                                                                          : QStringLiteral("%1 != %2").arg(cell.toString(), printed);
}

// Sheet "R101" holds the CSV's cells, its column names too, below the run's context.
void checkDaySheet(const ResumoTable &table, const WorkbookSheet &sheet)
{
    QCOMPARE(sheet.cell(1, 1).toString(), table.line);
    QCOMPARE(sheet.cell(2, 1).toDouble(), table.company);
    const int dateRow = sheet.rowStarting(QStringLiteral("Data do Abate:"));
    QCOMPARE(excelDate(sheet.cell(dateRow, 1)), table.date);
    const int top = sheet.rowStarting(QStringLiteral("Lote"));
    QVERIFY(top > dateRow);
    const QList<QStringList> csv = csvCells(ResumoCsv(table));
    for (int c = 0; c < csv[0].size(); ++c)
        QCOMPARE(sheet.cell(top, c).toString(), unguarded(csv[0][c]));
    for (int r = 1; r < csv.size(); ++r)
        for (int c = 0; c < csv[r].size(); ++c) {
            const QString difference = cellDifference(sheet.cell(top + r, c), csv[r][c], c == 1 || c >= 3);
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("row %1, column %2: %3").arg(r).arg(c).arg(difference)));
        }
    QVERIFY(!sheet.cell(top + int(csv.size()), 0).isValid());
    const int legend = sheet.rowStarting(QStringLiteral("Legenda"));
    QCOMPARE(legend, top + int(csv.size()) + 1);
    for (int i = 0; i < table.legend.size(); ++i)
        QCOMPARE(sheet.cell(legend + 2 + i, 1).toString(), table.legend[i].descricao);
}

// Sheet "Causas": the reason headings, largest count first, their counts those of
// `counts`, adding up to their sum, each with its share of `received` and the cumulative
// share of the causes' sum (the Pareto line, ending at 100 %); a bar chart and a line chart.
void checkCauses(const QList<HeadingRow> &headings, const QList<double> &counts, double received, const WorkbookSheet &sheet)
{
    QMap<QString, double> expected;
    double sum = 0;
    for (int i = 0; i < headings.size(); ++i)
        if (headings[i].tipoGrupo == u"M") {
            expected[headings[i].description] += counts[i];
            sum += counts[i];
        }
    const int top = sheet.rowStarting(QStringLiteral("Causa"));
    QVERIFY(top > 0);
    double previous = qInf(), cumulative = 0;
    int row = top + 1;
    for (; sheet.cell(row, 0).toString() != u"TOTAL"; ++row) {
        const QString cause = sheet.cell(row, 0).toString();
        const double count = sheet.cell(row, 1).toDouble();
        QVERIFY2(expected.contains(cause), qPrintable(cause));
        QCOMPARE(count, expected.take(cause));
        QVERIFY2(count <= previous, qPrintable(cause));
        previous = count;
        cumulative += count;
        QCOMPARE(sheet.cell(row, 2).toDouble(), received > 0 ? count / received : 0.0);
        QCOMPARE(sheet.cell(row, 3).toDouble(), sum > 0 ? cumulative / sum : 0.0);
    }
    if (sum > 0)
        QCOMPARE(sheet.cell(row - 1, 3).toDouble(), 1.0);
    QVERIFY2(expected.isEmpty(), qPrintable(expected.keys().join(", ")));
    QCOMPARE(sheet.cell(row, 1).toDouble(), sum);
    QCOMPARE(cumulative, sum);
    QCOMPARE(sheet.charts, row > top + 1 ? (QList<QStringList>{{"bar"}, {"line"}}) : QList<QStringList>{});
}

void checkDayWorkbook(const ResumoTable &table)
{
    const Workbook book = ReadWorkbookBytes(ResumoWorkbook(table));
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QCOMPARE(book.sheets.size(), 2);
    checkDaySheet(table, *book.sheet(QStringLiteral("R101")));
    if (QTest::currentTestFailed())
        return;
    const HeadingTotals totals = HeadingTotalsOf(table);
    checkCauses(totals.headings, totals.totals, table.received, *book.sheet(QStringLiteral("Causas")));
}

}

class TestWorkbook : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoReport> demo_;

    ResumoDesclassificacoes &demoReport(const QDate &day)
    {
        demo_->report().Run({1, day});
        return demo_->report();
    }

private slots:
    void initTestCase() { demo_ = std::make_unique<DemoReport>(5); }

    // Each day's workbook holds its CSV's cells and ranks its causes.
    void aDaysWorkbookHoldsItsCsvAndRanksItsCauses_data()
    {
        QTest::addColumn<QString>("day");
        QTest::newRow("every kind of heading, two lots") << "busy";
        QTest::newRow("two pages of lots") << "two pages";
        QTest::newRow("a day without lots") << "empty";
        QTest::newRow("a caption cut on the page, texts like formulas") << "cut";
        for (int day = 0; day < 5; ++day)
            QTest::newRow(qPrintable(QStringLiteral("demo, %1 days ago").arg(day))) << QStringLiteral("demo %1").arg(day);
    }
    void aDaysWorkbookHoldsItsCsvAndRanksItsCauses()
    {
        QFETCH(QString, day);
        if (day.startsWith(u"demo")) {
            checkDayWorkbook(ResumoTableOf(demoReport(QDate::currentDate().addDays(-day.mid(5).toInt()))));
            return;
        }
        F f;
        if (day == u"busy") {
            f.busyLot();
            f.lot(2, 2, F::CHN, {1234});
        } else if (day == u"two pages") {
            f.twoPagesOfLots();
        } else if (day == u"cut") {
            f.sql("UPDATE KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE SET DESCRICAO = 'Departamento de Inspeção Final' WHERE PONTO_CONTROLE = 'DIF'");
            f.sql("UPDATE KORVA_PEC.DESTINO_ABATE SET SIGLA = '=1+2' WHERE ID_DESTINO_ABATE = 1");
            f.busyLot();
        }
        const ResumoTable table = ResumoTableOf(f.run());
        if (day == u"cut") {
            // The page heads the column with the cut caption over "Sequestro"; both files with both, whole.
            QCOMPARE(table.columns[3].caption, QStringLiteral("Departamento de Insp"));
            QCOMPARE(csvCells(ResumoCsv(table))[0][6], QStringLiteral("Departamento de Inspeção Final - Sequestro"));
        }
        checkDayWorkbook(table);
    }

    // A month up to today, the demo's days among days without lots: one row per day equal to
    // that day's totals row, the period's causes ranked, the CSV holding the sheet's cells.
    void aPeriodHasEachDaysTotalsRow()
    {
        const int days = 31;
        const QDate to = QDate::currentDate(), from = to.addDays(1 - days);
        const ResumoPeriod period = RunResumoPeriod(demo_->report(), 1, from, to);
        const Workbook book = ReadWorkbookBytes(ResumoPeriodWorkbook(period));
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        QCOMPARE(book.sheets.size(), 2);
        const WorkbookSheet &sheet = *book.sheet(QStringLiteral("Período"));
        const int top = sheet.rowStarting(QStringLiteral("Data"));
        QVERIFY(top > 0);
        QMap<QString, int> columnOf;
        for (int c = 3; sheet.cell(top, c).isValid(); ++c)
            columnOf[sheet.cell(top, c).toString()] = c;
        QCOMPARE(columnOf.size(), period.headings.size());

        int mostLots = 0, daysWithoutLots = 0;
        for (int d = 0; d < days; ++d) {
            const QDate date = from.addDays(d);
            const int row = top + 1 + d;
            QCOMPARE(excelDate(sheet.cell(row, 0)), date);
            const ResumoTable day = ResumoTableOf(demoReport(date));
            QCOMPARE(sheet.cell(row, 1).toDouble(), double(day.lots.size()));
            QCOMPARE(sheet.cell(row, 2).toDouble(), day.received);
            mostLots = std::max(mostLots, int(day.lots.size()));
            daysWithoutLots += day.lots.isEmpty();
            double counted = 0;
            for (int i = 0; i < day.columns.size(); ++i)
                if (day.columns[i].heading) {
                    QCOMPARE(sheet.cell(row, columnOf.value(day.columns[i].heading->description)).toDouble(), day.totals[i]);
                    counted += day.totals[i];
                }
            double inRow = 0;
            for (int c : columnOf) {
                inRow += sheet.cell(row, c).toDouble();
                QCOMPARE(sheet.cell(row, c).isValid(), !day.lots.isEmpty()); // no lots: a gap, not 0
            }
            QCOMPARE(inRow, counted); // no count of a heading the day does not have
        }
        QCOMPARE(mostLots, demo_->summary().busiestDayLots);
        QVERIFY(daysWithoutLots > 0);
        QCOMPARE(sheet.cell(top + 1 + days, 0).toString(), QStringLiteral("TOTAL"));
        QCOMPARE(sheet.charts, (QList<QStringList>{{"line"}, {"line"}}));

        QList<double> totals(period.headings.size(), 0);
        double received = 0;
        for (const PeriodDay &day : period.days) {
            received += day.received;
            for (int i = 0; i < totals.size(); ++i)
                totals[i] += day.counts[i];
        }
        checkCauses(period.headings, totals, received, *book.sheet(QStringLiteral("Causas")));

        const QList<QStringList> csv = csvCells(ResumoPeriodCsv(period));
        QCOMPARE(csv.size(), 1 + days);
        for (int c = 0; c < csv[0].size(); ++c)
            QCOMPARE(sheet.cell(top, c).toString(), csv[0][c]);
        for (int r = 1; r < csv.size(); ++r) {
            QCOMPARE(excelDate(sheet.cell(top + r, 0)).toString(QStringLiteral("dd/MM/yyyy")), csv[r][0]);
            for (int c = 1; c < csv[r].size(); ++c)
                QVERIFY2(cellDifference(sheet.cell(top + r, c), csv[r][c], true).isEmpty(), qPrintable(csv[r].join(';')));
        }
    }

    // Three days worked by hand: Fígado 10 of 100 animals, a day without lots, 10 of 400;
    // Cabeça 1, -, 2. The period's rates are 20/500 = 4 and 3/500 = 0,6 per 100; a day's
    // limits are p ± 3·√(p(1 − p)/n), not below 0: Fígado 4 ± 5,87878 on the first day (its
    // 10 is above) and 4 ± 2,93939 on the third, Cabeça 0,6 ± 2,31681 and 0,6 ± 1,15840.
    void aPeriodsControlLimitsAreThoseWorkedByHand()
    {
        ResumoPeriod period;
        period.line = QStringLiteral("1 - Abate Bovinos");
        period.from = QDate(2026, 12, 1);
        period.to = QDate(2026, 12, 3);
        period.issued = QDateTime(period.to, QTime(18, 0));
        period.headings = {HeadingRow{"Fígado", "Fígado", "P1", "M"}, HeadingRow{"Cabeça", "Cabeça", "P2", "M"},
                           HeadingRow{"TOTAL", "TOTAL", "TOTAL", "P"}};
        period.days = {{period.from, 2, 100, {10, 1, 11}}, {period.from.addDays(1), 0, 0, {0, 0, 0}}, {period.to, 3, 400, {10, 2, 12}}};
        const Workbook book = ReadWorkbookBytes(ResumoPeriodWorkbook(period));
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        const WorkbookSheet &sheet = *book.sheet(QStringLiteral("Período"));
        QCOMPARE(sheet.charts, (QList<QStringList>{{"line"}, {"line"}}));

        int title = 0;
        while (title < 200 && !sheet.cell(title, 0).toString().startsWith(u"Taxa por 100 recebidos"))
            ++title;
        QVERIFY(title < 200);
        const QVariant none;
        // Per cause and day: rate, centre line, upper and lower limit, the rate again when above.
        const QList<std::pair<QString, QList<QVariantList>>> expected{
            {"Fígado", {{10.0, 4.0, 9.878775, 0.0, 10.0}, {none, none, none, none, none}, {2.5, 4.0, 6.939388, 1.060612, none}}},
            {"Cabeça", {{1.0, 0.6, 2.916808, 0.0, none}, {none, none, none, none, none}, {0.5, 0.6, 1.758404, 0.0, none}}}};
        QCOMPARE(sheet.cell(title + 2, 0).toString(), QStringLiteral("Data"));
        for (int k = 0; k < expected.size(); ++k) {
            const int first = 1 + 5 * k;
            QCOMPARE(sheet.cell(title + 1, first).toString(), expected[k].first);
            for (int d = 0; d < 3; ++d) {
                QCOMPARE(excelDate(sheet.cell(title + 3 + d, 0)), period.from.addDays(d));
                for (int c = 0; c < 5; ++c) {
                    const QVariant cell = sheet.cell(title + 3 + d, first + c), want = expected[k].second[d][c];
                    QVERIFY2(cell.isValid() == want.isValid() && qAbs(cell.toDouble() - want.toDouble()) < 1e-6,
                             qPrintable(QStringLiteral("%1, day %2, column %3: %4").arg(expected[k].first).arg(d + 1).arg(c).arg(cell.toString())));
                }
            }
        }
        QVERIFY(!sheet.cell(title + 1, 11).isValid()); // the TOTAL of the origins is no cause
    }
};

QTEST_MAIN(TestWorkbook)
#include "tst_workbook.moc"
