// Opening the detail of the busiest cell of the R101 report (the largest count, the
// totals row included) for the busiest day of line 1 of a demo database, side by side
// with the whole report run (data steps and pages); prints both medians and their ratio.
// Usage: bench_rastreabilidade DATABASE USER (passwords as for bench_resumo_run);
// bench/run_count_benches.sh makes the database.
#include "bench/busiest_day_report.h"
#include "bench/median_time.h"
#include "resumo_desclassificacoes/rastreabilidade.h"

#include <QGuiApplication>
#include <cstdio>
#include <optional>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_rastreabilidade DATABASE USER\n");
        return 2;
    }
    BusiestDayReport busiest(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    dataaccess::Connection &connection = busiest.connection();
    ResumoDesclassificacoes &report = busiest.report();
    const QDate day = busiest.day();

    // The busiest cell: the largest count of a lot or of the totals row.
    const QList<HeadingRow> headings = report.ShownHeadingRows();
    std::optional<double> lot;
    int column = 0;
    double largest = -1;
    QList<double> totals(headings.size(), 0);
    dataaccess::ClientDataSet &lots = report.cds_Relatorio;
    for (lots.First(); !lots.Eof(); lots.Next())
        for (int n = 1; n <= headings.size(); ++n) {
            const double count = lots.FieldByName(QStringLiteral("COLUNA%1").arg(n)).AsFloat();
            totals[n - 1] += count;
            if (count > largest) {
                largest = count;
                lot = lots.FieldByName("ID_LOTE_ABATE").AsFloat();
                column = n - 1;
            }
        }
    for (int i = 0; i < totals.size(); ++i)
        if (totals[i] > largest) {
            largest = totals[i];
            lot.reset();
            column = i;
        }

    qsizetype items = 0;
    double run = 0, detail = 0;
    for (int round = 0; round < 3; ++round) {
        run += medianMs(5, [&] {
                   report.Run(1, day);
                   report.ppRelatorio.Generate();
               }) / 3;
        detail += medianMs(5, [&] { items = Rastreabilidade(connection, 1, day, lot, headings[column]).size(); }) / 3;
    }
    std::printf("busiest day of line 1: %s, %d lots; busiest cell: %s under %s, count %.1f, %lld items\n",
                qPrintable(day.toString(Qt::ISODate)), lots.RecordCount(), lot ? "a lot" : "the totals row",
                qPrintable(headings[column].caption), largest, static_cast<long long>(items));
    std::printf("whole report run (data steps and pages) %8.2f ms\ndetail of the busiest cell              %8.2f ms\n"
                "ratio %.3f (goal < 0.1)\n",
                run, detail, detail / run);
    return 0;
}
