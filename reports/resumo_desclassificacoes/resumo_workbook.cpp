/*
 * Builds the report's two XLSX exports with libxlsxwriter, one for a single run and one for a
 * period, and returns each as bytes. Both entry points make a book, then one Formats on it, write
 * their main sheet, rank its totals with RankCauses and hand the ranking to the same causes sheet
 * before finishing the book. The sheet writers move a row cursor downwards and keep the heading
 * row's index, which later places the print set-up, the chart ranges and the charts. Chart series
 * find their cells by sheet name, row and column, so a moved column or row has to be followed in
 * the chart code too.
 */
#include "resumo_desclassificacoes/resumo_workbook.h"

#include "resumo_desclassificacoes/cause_ranking.h"
#include "resumo_desclassificacoes/p_chart.h"
#include "resumo_desclassificacoes/resumo_period.h"
#include "resumo_desclassificacoes/resumo_table.h"
#include "resumo_desclassificacoes/xlsx_workbook.h"

#include <algorithm>
#include <xlsxwriter.h>

namespace {

const char kTitle[] = "R101 - Resumo Desclassificações Rastreabilidade";
// Also the length of kCauseColours, which writeControlCharts indexes by cause: raising it needs
// one more colour for each cause added.
const int kMainCauses = 5; // lines of the period's charts
const uint8_t kA4 = 9;
const lxw_color_t kCauseColours[kMainCauses] = {0x1F77B4, 0xFF7F0E, 0x2CA02C, 0x9467BD, 0x8C564B};
// Red is kept out of the cause colours, so a day over the limit can't be taken for a cause's own
// line or marker.
const lxw_color_t kOutOfControl = 0xD62728;

// The formats every sheet uses, made once per workbook.
struct Formats {
    // The formats belong to the workbook, so a Formats is good for that book alone and not beyond
    // its life. `heading` starts out like `bold` but is an object of its own: a format's
    // properties hold for each cell that uses it, so the wrapping and alignment set below would
    // otherwise reach the bold labels and totals.
    explicit Formats(XlsxWorkbook &book)
        : bold(book.addFormat("", true)), heading(book.addFormat("", true)), count(book.addFormat("#,##0.0")), countBold(book.addFormat("#,##0.0", true)),
          received(book.addFormat("#,##0")), receivedBold(book.addFormat("#,##0", true)), share(book.addFormat("0.0%")),
          date(book.addFormat("dd/mm/yyyy")), moment(book.addFormat("dd/mm/yyyy hh:mm")), rate(book.addFormat("0.00")),
          rateAbove(book.addFormat("0.00", true)), code(book.addFormat(""))
    {
        format_set_align(code, LXW_ALIGN_CENTER); // off the number right-aligned beside it
        format_set_font_color(rateAbove, kOutOfControl);
        format_set_text_wrap(heading);
        format_set_align(heading, LXW_ALIGN_CENTER);
        // Vertical alignment is a property separate from the horizontal one, so this adds to the
        // centring above instead of replacing it.
        format_set_align(heading, LXW_ALIGN_VERTICAL_TOP);
    }
    lxw_format *bold, *heading, *count, *countBold, *received, *receivedBold, *share, *date, *moment, *rate, *rateAbove, *code;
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

// A4 landscape, one page wide; the heading row, its captions wrapped onto up to four lines,
// repeats on every printed page and stays in view.
void setUpPageAndHeadingRow(lxw_worksheet *sheet, int headingRow)
{
    CheckXlsx(worksheet_set_row(sheet, static_cast<lxw_row_t>(headingRow), 48, nullptr));
    worksheet_set_landscape(sheet);
    worksheet_set_paper(sheet, kA4);
    // One page wide and, with 0, as many pages tall as the rows need.
    worksheet_fit_to_pages(sheet, 1, 0);
    CheckXlsx(worksheet_repeat_rows(sheet, static_cast<lxw_row_t>(headingRow), static_cast<lxw_row_t>(headingRow)));
    // The split is given as the first row and column that scroll: with the heading at row 7, rows
    // 0 to 7 and column 0 stay in view.
    worksheet_freeze_panes(sheet, static_cast<lxw_row_t>(headingRow + 1), 1);
}

// Three columns before the counts, the first two wide enough for the context rows above them.
void setCountColumns(lxw_worksheet *sheet, qsizetype counts)
{
    CheckXlsx(worksheet_set_column(sheet, 0, 0, 16, nullptr));
    CheckXlsx(worksheet_set_column(sheet, 1, 1, 16, nullptr));
    CheckXlsx(worksheet_set_column(sheet, 2, 2, 12, nullptr));
    // The counts start at column 3, so 12 of them end at column 14. Without counts the range would
    // end at column 2, before its start; the minimum of 1 keeps it at column 3.
    CheckXlsx(worksheet_set_column(sheet, 3, static_cast<lxw_col_t>(2 + std::max<qsizetype>(1, counts)), 13, nullptr));
}

// Writes one row per lot between the headings and the TOTAL row, then the legend. The captions,
// each lot's counts and the totals are matched by position alone, all from column 3 on, so the
// three lists must keep the same order.
void writeDaySheet(XlsxWorkbook &book, const Formats &formats, const ResumoTable &table)
{
    lxw_worksheet *sheet = book.addSheet(QStringLiteral("R101"));
    int row = writeContext(sheet, formats, QString::fromUtf8(kTitle), table.line, table.company, table.issued);
    WriteText(sheet, row, 0, QStringLiteral("Data do Abate:"), formats.bold);
    WriteDate(sheet, row, 1, table.date.startOfDay(), formats.date);
    WriteText(sheet, ++row, 0, table.sif);
    // Leaves one blank row under the context: the date is on row 4, the SIF text on row 5 and the
    // headings on row 7.
    const int headingRow = row += 2;
    const QStringList headings = QStringList{QStringLiteral("Lote"), QStringLiteral("Recebidos"), QStringLiteral("Habilitação")};
    for (int c = 0; c < headings.size(); ++c)
        WriteText(sheet, row, c, headings[c], formats.heading);
    for (int i = 0; i < table.columns.size(); ++i)
        WriteText(sheet, row, 3 + i, ColumnName(table.columns[i]), formats.heading);
    for (const ResumoLot &lot : table.lots) {
        WriteText(sheet, ++row, 0, lot.lot);
        // A lot without pens keeps an empty cell, which differs from a lot that received 0.
        if (!lot.received.isNull())
            WriteNumber(sheet, row, 1, lot.received.toDouble(), formats.received);
        WriteText(sheet, row, 2, lot.destino, formats.code);
        for (int i = 0; i < lot.counts.size(); ++i)
            WriteNumber(sheet, row, 3 + i, lot.counts[i], formats.count);
    }
    WriteText(sheet, ++row, 0, QStringLiteral("TOTAL"), formats.bold);
    WriteNumber(sheet, row, 1, table.received, formats.receivedBold);
    for (int i = 0; i < table.totals.size(); ++i)
        WriteNumber(sheet, row, 3 + i, table.totals[i], formats.countBold);
    // One blank row parts the totals from the legend, which shares columns 0 and 1 with the lots.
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

// Adds a series that takes its categories and its values from one column each, over the same rows;
// rows and columns count from 0 and both end rows are included. `sheet` must be the name the sheet
// was added under.
lxw_chart_series *addSeries(lxw_chart *chart, const char *sheet, int firstRow, int lastRow, int categories, int values)
{
    // The series is made without ranges, which the two setters below fill in from numbers, so no
    // cell formula has to be put together as text.
    lxw_chart_series *series = chart_add_series(chart, nullptr, nullptr);
    // The library returns null here instead of an error code, so the failure is turned into one
    // for CheckXlsx.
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
    // Used for the sheet and for the chart ranges alike, because a series that names another sheet
    // finds no cells.
    const char name[] = "Causas";
    lxw_worksheet *sheet = book.addSheet(QLatin1String(name));
    int row = writeContext(sheet, formats, title, line, company, issued);
    WriteText(sheet, row, 0, QStringLiteral("Recebidos:"), formats.bold);
    WriteNumber(sheet, row, 1, received, formats.received);
    const int headingRow = row += 2;
    const QStringList headings{QStringLiteral("Causa"), QStringLiteral("Quantidade"), QStringLiteral("% dos recebidos"),
                               QStringLiteral("% acumulado das causas")};
    for (int c = 0; c < headings.size(); ++c)
        WriteText(sheet, row, c, headings[c], formats.heading);
    double total = 0;
    for (const RankedCause &cause : causes) {
        WriteText(sheet, ++row, 0, cause.caption);
        WriteNumber(sheet, row, 1, cause.count, formats.count);
        // The percent format multiplies by 100: a share of 0.125 shows as 12.5%.
        WriteNumber(sheet, row, 2, cause.share, formats.share);
        WriteNumber(sheet, row, 3, cause.cumulativeShare, formats.share);
        total += cause.count;
    }
    // Taken before the TOTAL row is written, so the charts leave the total out. With the headings
    // on row 6 and 8 causes, the charts cover rows 7 to 14 and TOTAL is on row 15.
    const int lastCause = row;
    WriteText(sheet, ++row, 0, QStringLiteral("TOTAL"), formats.bold);
    WriteNumber(sheet, row, 1, total, formats.countBold);
    CheckXlsx(worksheet_set_column(sheet, 0, 0, 34, nullptr));
    CheckXlsx(worksheet_set_column(sheet, 1, 3, 16, nullptr));
    setUpPageAndHeadingRow(sheet, headingRow);
    // Without causes lastCause equals headingRow and a series would start below its own end, so
    // the sheet stops at the table with a total of 0.
    if (causes.isEmpty())
        return;

    lxw_chart *bars = book.addChart(LXW_CHART_COLUMN);
    chart_series_set_name(addSeries(bars, name, headingRow + 1, lastCause, 0, 1), "Quantidade");
    chart_title_set_name(bars, "Causas");
    chart_axis_set_num_format(bars->y_axis, "#,##0");
    chart_legend_set_position(bars, LXW_CHART_LEGEND_NONE);
    lxw_chart *cumulative = book.addChart(LXW_CHART_LINE);
    lxw_chart_series *shares = addSeries(cumulative, name, headingRow + 1, lastCause, 0, 3);
    chart_series_set_name(shares, "% acumulado das causas");
    chart_series_set_marker_type(shares, LXW_CHART_MARKER_CIRCLE);
    chart_title_set_name(cumulative, "% acumulado das causas");
    chart_axis_set_num_format(cumulative->y_axis, "0%");
    chart_axis_set_min(cumulative->y_axis, 0);
    // The axis is fixed at 0 to 1, shown as 0% to 100%; left to itself it would choose its own
    // ends from the data.
    chart_axis_set_max(cumulative->y_axis, 1);
    chart_legend_set_position(cumulative, LXW_CHART_LEGEND_NONE);
    lxw_chart_options size{};
    size.x_scale = 1.5;
    size.y_scale = 1.5; // 22 rows of the default height
    CheckXlsx(worksheet_insert_chart_opt(sheet, static_cast<lxw_row_t>(headingRow), 5, bars, &size));
    // Starts 23 rows below the first chart, which covers 22, so the two don't overlap. Both stand
    // in column 5, with column 4 empty between them and the table.
    CheckXlsx(worksheet_insert_chart_opt(sheet, static_cast<lxw_row_t>(headingRow + 23), 5, cumulative, &size));
}

QString dateText(const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

// Writes nothing when there is no number: the empty cell is what insertDaysChart shows as a gap,
// where a 0 would pull the line down to the axis.
void writeOptional(lxw_worksheet *sheet, int row, int column, const std::optional<double> &number, lxw_format *format)
{
    if (number)
        WriteNumber(sheet, row, column, *number, format);
}

// A chart over the days of a period, 19 rows tall from `row`; a day without a value is a gap.
void insertDaysChart(lxw_worksheet *sheet, lxw_chart *chart, const char *title, const char *numberFormat, int row)
{
    chart_title_set_name(chart, title);
    chart_axis_set_num_format(chart->x_axis, "dd/mm");
    chart_axis_set_num_format(chart->y_axis, numberFormat);
    chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
    chart_show_blanks_as(chart, LXW_CHART_BLANKS_AS_GAP);
    lxw_chart_options size{};
    size.x_scale = 1.6;
    // A chart is 288 pixels tall by default and a row 20, so 288 * 1.3 = 374 pixels take up 18.7
    // rows. The callers' row offsets count on the 19 rows, so a change here has to be carried over
    // to them.
    size.y_scale = 1.3;
    CheckXlsx(worksheet_insert_chart_opt(sheet, static_cast<lxw_row_t>(row), 0, chart, &size));
}

lxw_chart_line chartLine(lxw_color_t colour, uint8_t dash = LXW_CHART_LINE_DASH_SOLID)
{
    // Zeroed first, so that the fields not set here, such as `none`, keep their defaults.
    lxw_chart_line line{};
    line.color = colour;
    line.width = 1.5;
    line.dash_type = dash;
    return line;
}

// The causes in `mainCauses`, each one's rate per 100 animals received day by day with its
// p-chart limits and the rate again on the days over the upper one, from `row` on; then a
// chart of the rates, each with its upper limit dashed and those days marked in red.
void writeControlCharts(XlsxWorkbook &book, const Formats &formats, lxw_worksheet *sheet, const char *name, int row,
                        const ResumoPeriod &period, const QList<RankedCause> &mainCauses)
{
    // One list of denominators serves all the causes; it follows the order of period.days, as the
    // counts below do, because PChartOf gets the two as parallel lists.
    QList<double> received;
    for (const PeriodDay &day : period.days)
        received << day.received;
    WriteText(sheet, row, 0, QStringLiteral("Taxa por 100 recebidos e limites de controle (gráfico p: LC, a taxa do período; "
                                            "LSC e LIC, 3 desvios da taxa de cada dia)"),
              formats.bold);
    // The captions go one row below the title and the column headings two: with the title on row
    // 40, they are on rows 41 and 42 and the first day is on row 43.
    const int causeRow = row += 1, headingRow = row += 1;
    WriteText(sheet, headingRow, 0, QStringLiteral("Data"), formats.heading);
    const QStringList columns{QStringLiteral("Taxa"), QStringLiteral("LC"), QStringLiteral("LSC"), QStringLiteral("LIC"),
                              QStringLiteral("Acima do LSC")};
    const int width = static_cast<int>(columns.size());
    for (int k = 0; k < mainCauses.size(); ++k) {
        // Column 0 holds the dates that the causes share, then each cause takes five columns: the
        // first has columns 1 to 5, the second 6 to 10.
        const int first = 1 + k * width;
        CheckXlsx(worksheet_merge_range(sheet, static_cast<lxw_row_t>(causeRow), static_cast<lxw_col_t>(first),
                                        static_cast<lxw_row_t>(causeRow), static_cast<lxw_col_t>(first + width - 1),
                                        mainCauses[k].caption.toUtf8().constData(), formats.heading));
        for (int c = 0; c < width; ++c)
            WriteText(sheet, headingRow, first + c, columns[c], formats.heading);
        // The ranking reorders the causes, so a day's count is looked up by the cause's `heading`,
        // its index among the period's headings, and not by k.
        QList<double> counts;
        for (const PeriodDay &day : period.days)
            counts << day.counts[mainCauses[k].heading];
        const PChart chart = PChartOf(counts, received);
        for (int d = 0; d < chart.days.size(); ++d) {
            const PChartDay &day = chart.days[d];
            const int at = headingRow + 1 + d;
            // The dates are the same for each cause; later rounds write the same values into
            // column 0 again.
            WriteDate(sheet, at, 0, period.days[d].date.startOfDay(), formats.date);
            writeOptional(sheet, at, first, day.rate, day.above ? formats.rateAbove : formats.rate);
            // The centre is one value for the whole period, but it is left out on a day without a
            // rate so that the day's row stays empty.
            if (day.rate)
                WriteNumber(sheet, at, first + 1, chart.centre, formats.rate);
            writeOptional(sheet, at, first + 2, day.upper, formats.rate);
            writeOptional(sheet, at, first + 3, day.lower, formats.rate);
            // Repeats the rate in a column of its own, filled just on the days over the limit,
            // which gives the red marks a series to be drawn from. The rate is read without a
            // test, so `above` must imply that the day has one.
            if (day.above)
                WriteNumber(sheet, at, first + 4, *day.rate, formats.rateAbove);
        }
    }
    // The last day's row, included in the ranges: with the headings on row 42 and 30 days, the
    // series cover rows 43 to 72.
    const int lastDay = headingRow + static_cast<int>(period.days.size());

    lxw_chart *chart = book.addChart(LXW_CHART_LINE);
    QList<int16_t> unlisted; // the limits and the marks: the legend names the causes
    int16_t index = 0;
    for (int k = 0; k < mainCauses.size(); ++k) {
        const int first = 1 + k * width;
        lxw_chart_series *rate = addSeries(chart, name, headingRow + 1, lastDay, 0, first);
        chart_series_set_name(rate, mainCauses[k].caption.toUtf8().constData());
        lxw_chart_line line = chartLine(kCauseColours[k]);
        chart_series_set_line(rate, &line);
        chart_series_set_marker_type(rate, LXW_CHART_MARKER_CIRCLE);
        chart_series_set_marker_size(rate, 4);
        lxw_chart_fill fill{kCauseColours[k], 0, 0};
        chart_series_set_marker_fill(rate, &fill);
        chart_series_set_marker_line(rate, &line);
        // Column first + 2 is LSC, in the order of `columns` above; a column added or moved there
        // shifts this offset and the one for the marks.
        lxw_chart_series *upper = addSeries(chart, name, headingRow + 1, lastDay, 0, first + 2);
        chart_series_set_name(upper, QStringLiteral("LSC %1").arg(mainCauses[k].caption).toUtf8().constData());
        lxw_chart_line dashed = chartLine(kCauseColours[k], LXW_CHART_LINE_DASH_DASH);
        chart_series_set_line(upper, &dashed);
        chart_series_set_marker_type(upper, LXW_CHART_MARKER_NONE);
        lxw_chart_series *above = addSeries(chart, name, headingRow + 1, lastDay, 0, first + 4);
        chart_series_set_name(above, "Acima do LSC");
        lxw_chart_line noLine{};
        // Without this the library's default line would join the marked days to each other.
        noLine.none = 1;
        chart_series_set_line(above, &noLine);
        chart_series_set_marker_type(above, LXW_CHART_MARKER_DIAMOND);
        // Larger than the rate's circle of size 4, which lies at the same point, so the mark
        // stands out from it.
        chart_series_set_marker_size(above, 9);
        lxw_chart_fill red{kOutOfControl, 0, 0};
        chart_series_set_marker_fill(above, &red);
        lxw_chart_line redLine = chartLine(kOutOfControl);
        chart_series_set_marker_line(above, &redLine);
        // Each cause adds three series in the order rate, limit, mark. For the first, 0 stays in
        // the legend and 1 and 2 go; for the second, 3 stays and 4 and 5 go. The numbers hold only
        // while the series are added in this order.
        unlisted << static_cast<int16_t>(index + 1) << static_cast<int16_t>(index + 2);
        index += 3;
    }
    // The library reads the list up to a -1, so this has to come after the last index.
    unlisted << -1;
    CheckXlsx(chart_legend_delete_series(chart, unlisted.data()));
    chart_axis_set_min(chart->y_axis, 0);
    insertDaysChart(sheet, chart, "Taxa por 100 recebidos (tracejado: LSC; losango vermelho: dia acima do LSC)", "0.0", lastDay + 2);
}

}

QByteArray ResumoWorkbook(const ResumoTable &table)
{
    XlsxWorkbook book;
    const Formats formats(book);
    writeDaySheet(book, formats, table);
    // Columns without a heading row drop out here, so the ranking covers just the counts that
    // belong to a cause.
    const HeadingTotals totals = HeadingTotalsOf(table);
    writeCausesSheet(book, formats, QStringLiteral("Causas do dia %1").arg(dateText(table.date)), table.line, table.company,
                     table.issued, RankCauses(totals.headings, totals.totals, table.received), table.received);
    return book.finish();
}

QByteArray ResumoPeriodWorkbook(const ResumoPeriod &period)
{
    XlsxWorkbook book;
    const Formats formats(book);
    // Holds a letter outside ASCII, so the sheet gets it through fromUtf8, while the chart
    // functions take the same UTF-8 bytes as they are.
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
            if (day.lots > 0) // a day without lots has no counts: a gap in the charts, not a zero
                WriteNumber(sheet, row, 3 + i, day.counts[i], formats.count);
            // Added up outside the test above, so the totals take in whatever the day holds. The
            // index is shared with period.headings, so a day may not have more counts than there
            // are headings.
            totals[i] += day.counts[i];
        }
        received += day.received;
        lots += day.lots;
    }
    // Kept before the TOTAL row, which the charts must not draw as one more day.
    const int lastDay = row;
    WriteText(sheet, ++row, 0, QStringLiteral("TOTAL"), formats.bold);
    WriteNumber(sheet, row, 1, lots, formats.bold);
    WriteNumber(sheet, row, 2, received, formats.receivedBold);
    for (int i = 0; i < totals.size(); ++i)
        WriteNumber(sheet, row, 3 + i, totals[i], formats.countBold);
    setCountColumns(sheet, period.headings.size());
    setUpPageAndHeadingRow(sheet, headingRow);

    const QList<RankedCause> causes = RankCauses(period.headings, totals, received);
    // The first causes of the ranking, up to kMainCauses, that were counted at all: with counts of
    // 12, 7 and 0, two are kept. The causes sheet below still gets the whole ranking.
    QList<RankedCause> mainCauses;
    for (const RankedCause &cause : causes)
        if (cause.count > 0 && mainCauses.size() < kMainCauses)
            mainCauses << cause;
    // Needs at least one day as well, since lastDay equals headingRow when the period has none and
    // the ranges would be reversed.
    if (!mainCauses.isEmpty() && lastDay > headingRow) {
        lxw_chart *chart = book.addChart(LXW_CHART_LINE);
        for (const RankedCause &cause : mainCauses) {
            // The day table keeps the order of period.headings, so the cause's index leads to its
            // column: heading 0 is in column 3, heading 4 in column 7.
            const int column = 3 + static_cast<int>(cause.heading);
            lxw_chart_series *series = addSeries(chart, name, headingRow + 1, lastDay, 0, column);
            // The series takes its name from the heading cell, so the legend follows the text of
            // that cell.
            chart_series_set_name_range(series, name, static_cast<lxw_row_t>(headingRow), static_cast<lxw_col_t>(column));
        }
        insertDaysChart(sheet, chart, "Principais causas por dia", "#,##0", row + 2);
        // With TOTAL on row 36 the chart covers rows 38 to 56 and this block starts on row 59, two
        // blank rows below it.
        writeControlCharts(book, formats, sheet, name, row + 23, period, mainCauses); // under the chart, 19 rows tall
    }
    writeCausesSheet(book, formats, QStringLiteral("Causas de %1").arg(span), period.line, period.company, period.issued, causes,
                     received);
    return book.finish();
}
