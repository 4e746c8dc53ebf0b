// Opening the detail of the busiest cells of the R101 report (the largest count of a lot,
// and the largest of the totals row) for the busiest day of line 1 of a demo database,
// side by side with the whole report run (data steps and pages); prints the medians and
// their ratios.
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

    // The busiest cells: the largest count of a lot, and the largest of the totals row.
    struct Cell {
        std::optional<double> lot;
        int column = 0;
        double count = -1;
    };
    const QList<HeadingRow> headings = report.ShownHeadingRows();
    Cell ofALot, ofTheTotals;
    QList<double> totals(headings.size(), 0);
    dataaccess::ClientDataSet &lots = report.cds_Relatorio;
    for (lots.First(); !lots.Eof(); lots.Next())
        for (int n = 1; n <= headings.size(); ++n) {
            const double count = lots.FieldByName(QStringLiteral("COLUNA%1").arg(n)).AsFloat();
            totals[n - 1] += count;
            if (count > ofALot.count)
                ofALot = {lots.FieldByName("ID_LOTE_ABATE").AsFloat(), n - 1, count};
        }
    for (int i = 0; i < totals.size(); ++i)
        if (totals[i] > ofTheTotals.count)
            ofTheTotals = {std::nullopt, i, totals[i]};

    qsizetype lotItems = 0, totalsItems = 0;
    double run = 0, lotDetail = 0, totalsDetail = 0;
    const auto detail = [&](const Cell &cell, qsizetype &items) {
        return medianMs(5, [&] { items = Rastreabilidade(connection, {1, day}, cell.lot, headings[cell.column]).size(); }) / 3;
    };
    for (int round = 0; round < 3; ++round) {
        run += medianMs(5, [&] {
                   report.Run({1, day});
                   report.ppRelatorio.Generate();
               }) / 3;
        lotDetail += detail(ofALot, lotItems);
        totalsDetail += detail(ofTheTotals, totalsItems);
    }
    std::printf("busiest day of line 1: %s, %d lots\n", qPrintable(day.toString(Qt::ISODate)), lots.RecordCount());
    std::printf("whole report run (data steps and pages)        %8.2f ms\n", run);
    std::printf("busiest cell of a lot: %-20s %8.2f ms  %5lld items  ratio %.3f (goal < 0.1)\n",
                qPrintable(headings[ofALot.column].caption), lotDetail, static_cast<long long>(lotItems), lotDetail / run);
    std::printf("busiest totals cell:   %-20s %8.2f ms  %5lld items  ratio %.3f\n",
                qPrintable(headings[ofTheTotals.column].caption), totalsDetail, static_cast<long long>(totalsItems), totalsDetail / run);
    return 0;
}
