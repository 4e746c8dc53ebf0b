#include "resumo_desclassificacoes/resumo_workbook.h"

#include "resumo_desclassificacoes/cause_ranking.h"
#include "resumo_desclassificacoes/resumo_period.h"
#include "resumo_desclassificacoes/resumo_table.h"
#include "resumo_desclassificacoes/xlsx_workbook.h"

#include <algorithm>
#include <xlsxwriter.h>

namespace {

const char kTitle[] = "R101 - Resumo Desclassificações Rastreabilidade";
const int kMainCauses = 5; // lines of the period's chart
const uint8_t kA4 = 9;

// The formats every sheet uses, made once per workbook.
struct Formats {
    explicit Formats(XlsxWorkbook &book)
        : bold(book.addFormat("", true)), heading(book.addFormat("", true)), count(book.addFormat("#,##0.0")), countBold(book.addFormat("#,##0.0", true)),
          received(book.addFormat("#,##0")), receivedBold(book.addFormat("#,##0", true)), share(book.addFormat("0.0%")),
          date(book.addFormat("dd/mm/yyyy")), moment(book.addFormat("dd/mm/yyyy hh:mm"))
    {
        format_set_text_wrap(heading);
        format_set_align(heading, LXW_ALIGN_CENTER);
        format_set_align(heading, LXW_ALIGN_VERTICAL_TOP);
    }
    lxw_format *bold, *heading, *count, *countBold, *received, *receivedBold, *share, *date, *moment;
};

// The sheet's first rows: title and context; returns the next free row.
int writeContext(lxw_worksheet *sheet, const Formats &formats, const QString &title, const QString &line, double company,
                 const QDateTime &issued)
{
    WriteText(sheet, 0, 0, title, formats.bold);
    WriteText(sheet, 1, 0, QStringLiteral("Linha Produção:"), formats.bold);
    WriteText(sheet, 1, 1, line);
    WriteText(sheet, 2, 0, QStringLiteral("Empresa:"), formats.bold);
    WriteNumber(sheet, 2, 1, company);
    WriteText(sheet, 3, 0, QStringLiteral("Emissão:"), formats.bold);
    WriteDate(sheet, 3, 1, issued, formats.moment);
    return 4;
}

// A4 landscape, one page wide; the heading row, its captions wrapped onto up to three lines,
// repeats on every printed page and stays in view.
void setUpPageAndHeadingRow(lxw_worksheet *sheet, int headingRow)
{
    CheckXlsx(worksheet_set_row(sheet, static_cast<lxw_row_t>(headingRow), 36, nullptr));
    worksheet_set_landscape(sheet);
    worksheet_set_paper(sheet, kA4);
    worksheet_fit_to_pages(sheet, 1, 0);
    CheckXlsx(worksheet_repeat_rows(sheet, static_cast<lxw_row_t>(headingRow), static_cast<lxw_row_t>(headingRow)));
    worksheet_freeze_panes(sheet, static_cast<lxw_row_t>(headingRow + 1), 1);
}

// Three columns before the counts, the first two wide enough for the context rows above them.
void setCountColumns(lxw_worksheet *sheet, qsizetype counts)
{
    CheckXlsx(worksheet_set_column(sheet, 0, 0, 16, nullptr));
    CheckXlsx(worksheet_set_column(sheet, 1, 1, 16, nullptr));
    CheckXlsx(worksheet_set_column(sheet, 2, 2, 12, nullptr));
    CheckXlsx(worksheet_set_column(sheet, 3, static_cast<lxw_col_t>(2 + std::max<qsizetype>(1, counts)), 13, nullptr));
}

QString wholeCaption(const ResumoColumn &column) { return column.heading ? column.heading->description : column.caption; }

void writeDaySheet(XlsxWorkbook &book, const Formats &formats, const ResumoTable &table)
{
    lxw_worksheet *sheet = book.addSheet(QStringLiteral("R101"));
    int row = writeContext(sheet, formats, QString::fromUtf8(kTitle), table.line, table.company, table.issued);
    WriteText(sheet, row, 0, QStringLiteral("Data do Abate:"), formats.bold);
    WriteDate(sheet, row, 1, table.date.startOfDay(), formats.date);
    WriteText(sheet, ++row, 0, table.sif);
    const int headingRow = row += 2;
    const QStringList headings = QStringList{QStringLiteral("Lote"), QStringLiteral("Recebidos"), QStringLiteral("Habilitação")};
    for (int c = 0; c < headings.size(); ++c)
        WriteText(sheet, row, c, headings[c], formats.heading);
    for (int i = 0; i < table.columns.size(); ++i)
        WriteText(sheet, row, 3 + i, wholeCaption(table.columns[i]), formats.heading);
    for (const ResumoLot &lot : table.lots) {
        WriteText(sheet, ++row, 0, lot.lot);
        if (!lot.received.isNull())
            WriteNumber(sheet, row, 1, lot.received.toDouble(), formats.received);
        WriteText(sheet, row, 2, lot.destino);
        for (int i = 0; i < lot.counts.size(); ++i)
            WriteNumber(sheet, row, 3 + i, lot.counts[i], formats.count);
    }
    WriteText(sheet, ++row, 0, QStringLiteral("TOTAL"), formats.bold);
    WriteNumber(sheet, row, 1, table.received, formats.receivedBold);
    for (int i = 0; i < table.totals.size(); ++i)
        WriteNumber(sheet, row, 3 + i, table.totals[i], formats.countBold);
    row += 2;
    WriteText(sheet, row, 0, QStringLiteral("Legenda"), formats.bold);
    WriteText(sheet, ++row, 0, QStringLiteral("Sigla"), formats.bold);
    WriteText(sheet, row, 1, QStringLiteral("Descrição"), formats.bold);
    for (const LegendEntry &entry : table.legend) {
        WriteText(sheet, ++row, 0, entry.sigla);
        WriteText(sheet, row, 1, entry.descricao);
    }
    setCountColumns(sheet, table.columns.size());
    setUpPageAndHeadingRow(sheet, headingRow);
}

lxw_chart_series *addSeries(lxw_chart *chart, const char *sheet, int firstRow, int lastRow, int categories, int values)
{
    lxw_chart_series *series = chart_add_series(chart, nullptr, nullptr);
    if (!series)
        CheckXlsx(LXW_ERROR_MEMORY_MALLOC_FAILED);
    chart_series_set_categories(series, sheet, static_cast<lxw_row_t>(firstRow), static_cast<lxw_col_t>(categories),
                                static_cast<lxw_row_t>(lastRow), static_cast<lxw_col_t>(categories));
    chart_series_set_values(series, sheet, static_cast<lxw_row_t>(firstRow), static_cast<lxw_col_t>(values),
                            static_cast<lxw_row_t>(lastRow), static_cast<lxw_col_t>(values));
    return series;
}

// The ranked causes with their counts as bars and, below on the same categories, the
// cumulative share as a line: libxlsxwriter 1.1 draws no chart with two kinds of series.
void writeCausesSheet(XlsxWorkbook &book, const Formats &formats, const QString &title, const QString &line, double company,
                      const QDateTime &issued, const QList<RankedCause> &causes, double received)
{
    const char name[] = "Causas";
    lxw_worksheet *sheet = book.addSheet(QLatin1String(name));
    int row = writeContext(sheet, formats, title, line, company, issued);
    WriteText(sheet, row, 0, QStringLiteral("Recebidos:"), formats.bold);
    WriteNumber(sheet, row, 1, received, formats.received);
    const int headingRow = row += 2;
    const QStringList headings{QStringLiteral("Causa"), QStringLiteral("Quantidade"), QStringLiteral("% dos recebidos"),
                               QStringLiteral("% acumulado")};
    for (int c = 0; c < headings.size(); ++c)
        WriteText(sheet, row, c, headings[c], formats.heading);
    double total = 0;
    for (const RankedCause &cause : causes) {
        WriteText(sheet, ++row, 0, cause.caption);
        WriteNumber(sheet, row, 1, cause.count, formats.count);
        WriteNumber(sheet, row, 2, cause.share, formats.share);
        WriteNumber(sheet, row, 3, cause.cumulativeShare, formats.share);
        total += cause.count;
    }
    const int lastCause = row;
    WriteText(sheet, ++row, 0, QStringLiteral("TOTAL"), formats.bold);
    WriteNumber(sheet, row, 1, total, formats.countBold);
    CheckXlsx(worksheet_set_column(sheet, 0, 0, 34, nullptr));
    CheckXlsx(worksheet_set_column(sheet, 1, 3, 16, nullptr));
    setUpPageAndHeadingRow(sheet, headingRow);
    if (causes.isEmpty())
        return;

    lxw_chart *bars = book.addChart(LXW_CHART_COLUMN);
    chart_series_set_name(addSeries(bars, name, headingRow + 1, lastCause, 0, 1), "Quantidade");
    chart_title_set_name(bars, "Causas");
    chart_axis_set_num_format(bars->y_axis, "#,##0");
    chart_legend_set_position(bars, LXW_CHART_LEGEND_NONE);
    lxw_chart *cumulative = book.addChart(LXW_CHART_LINE);
    lxw_chart_series *shares = addSeries(cumulative, name, headingRow + 1, lastCause, 0, 3);
    chart_series_set_name(shares, "% acumulado");
    chart_series_set_marker_type(shares, LXW_CHART_MARKER_CIRCLE);
    chart_title_set_name(cumulative, "% acumulado dos recebidos");
    chart_axis_set_num_format(cumulative->y_axis, "0%");
    chart_axis_set_min(cumulative->y_axis, 0);
    chart_legend_set_position(cumulative, LXW_CHART_LEGEND_NONE);
    lxw_chart_options size{};
    size.x_scale = 1.5;
    size.y_scale = 1.5; // 22 rows of the default height
    CheckXlsx(worksheet_insert_chart_opt(sheet, static_cast<lxw_row_t>(headingRow), 5, bars, &size));
    CheckXlsx(worksheet_insert_chart_opt(sheet, static_cast<lxw_row_t>(headingRow + 23), 5, cumulative, &size));
}

QString dateText(const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

}

QByteArray ResumoWorkbook(const ResumoTable &table)
{
    XlsxWorkbook book;
    const Formats formats(book);
    writeDaySheet(book, formats, table);
    const HeadingTotals totals = HeadingTotalsOf(table);
    writeCausesSheet(book, formats, QStringLiteral("Causas do dia %1").arg(dateText(table.date)), table.line, table.company,
                     table.issued, RankCauses(totals.headings, totals.totals, table.received), table.received);
    return book.finish();
}

QByteArray ResumoPeriodWorkbook(const ResumoPeriod &period)
{
    XlsxWorkbook book;
    const Formats formats(book);
    const char name[] = "Período";
    lxw_worksheet *sheet = book.addSheet(QString::fromUtf8(name));
    const QString span = QStringLiteral("%1 a %2").arg(dateText(period.from), dateText(period.to));
    int row = writeContext(sheet, formats, QStringLiteral("R101 - Período de %1").arg(span), period.line, period.company, period.issued);
    const int headingRow = row += 1;
    const QStringList headings{QStringLiteral("Data"), QStringLiteral("Lotes"), QStringLiteral("Recebidos")};
    for (int c = 0; c < headings.size(); ++c)
        WriteText(sheet, row, c, headings[c], formats.heading);
    for (int i = 0; i < period.headings.size(); ++i)
        WriteText(sheet, row, 3 + i, period.headings[i].description, formats.heading);
    double received = 0;
    int lots = 0;
    QList<double> totals(period.headings.size(), 0);
    for (const PeriodDay &day : period.days) {
        WriteDate(sheet, ++row, 0, day.date.startOfDay(), formats.date);
        WriteNumber(sheet, row, 1, day.lots);
        WriteNumber(sheet, row, 2, day.received, formats.received);
        for (int i = 0; i < day.counts.size(); ++i) {
            WriteNumber(sheet, row, 3 + i, day.counts[i], formats.count);
            totals[i] += day.counts[i];
        }
        received += day.received;
        lots += day.lots;
    }
    const int lastDay = row;
    WriteText(sheet, ++row, 0, QStringLiteral("TOTAL"), formats.bold);
    WriteNumber(sheet, row, 1, lots, formats.bold);
    WriteNumber(sheet, row, 2, received, formats.receivedBold);
    for (int i = 0; i < totals.size(); ++i)
        WriteNumber(sheet, row, 3 + i, totals[i], formats.countBold);
    setCountColumns(sheet, period.headings.size());
    setUpPageAndHeadingRow(sheet, headingRow);

    const QList<RankedCause> causes = RankCauses(period.headings, totals, received);
    QList<int> mainColumns;
    for (const RankedCause &cause : causes)
        if (cause.count > 0 && mainColumns.size() < kMainCauses)
            mainColumns << 3 + static_cast<int>(cause.heading);
    if (!mainColumns.isEmpty() && lastDay > headingRow) {
        lxw_chart *chart = book.addChart(LXW_CHART_LINE);
        for (int column : mainColumns) {
            lxw_chart_series *series = addSeries(chart, name, headingRow + 1, lastDay, 0, column);
            chart_series_set_name_range(series, name, static_cast<lxw_row_t>(headingRow), static_cast<lxw_col_t>(column));
        }
        chart_title_set_name(chart, "Principais causas por dia");
        chart_axis_set_num_format(chart->x_axis, "dd/mm");
        chart_axis_set_num_format(chart->y_axis, "#,##0");
        chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
        lxw_chart_options size{};
        size.x_scale = 1.6;
        size.y_scale = 1.3;
        CheckXlsx(worksheet_insert_chart_opt(sheet, static_cast<lxw_row_t>(row + 2), 0, chart, &size));
    }
    writeCausesSheet(book, formats, QStringLiteral("Causas de %1").arg(span), period.line, period.company, period.issued, causes,
                     received);
    return book.finish();
}
