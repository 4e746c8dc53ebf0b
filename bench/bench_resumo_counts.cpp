// The counts phase of the R101 report for the busiest day of line 1 of a demo database,
// side by side with one scan of that day's carcass halves and their anomaly records, in
// the same process; prints both medians and their ratio.
// Usage: bench_resumo_counts DATABASE USER (passwords as for bench_resumo_run);
// bench/run_count_benches.sh makes the database.
#include "bench/busiest_day_report.h"
#include "bench/median_time.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_resumo_counts DATABASE USER\n");
        return 2;
    }
    BusiestDayReport busiest(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    dataaccess::Connection &connection = busiest.connection();
    ResumoDesclassificacoes &report = busiest.report();
    const QDate day = busiest.day();

    dataaccess::Query scan(&connection);
    scan.SetSQL(R"(SELECT R.ID_REGISTRO_ABATE, R.ID_LOTE_ABATE, R.CODIGO_EMPRESA, R.ID_TIPIFICACAO, R.ID_TIPIFICACAO_B,
       R.PROCEDENCIA_CAMARA, R.PROCEDENCIA_CAMARA_B, H.BANDA, H.PONTO_CONTROLE, H.ID_HABILITACAO_ANTERIOR,
       H.ID_HABILITACAO_ATUAL, H.MOTIVO_DESCLASSIFICACAO
  FROM KORVA_PEC.LOTE_ABATE L
  JOIN KORVA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
  JOIN KORVA_PEC.REGISTRO_ABATE R ON R.ID_LOTE_ABATE = L.ID_LOTE_ABATE
  LEFT JOIN KORVA_PEC.HISTORICO_ANOMALIA H ON H.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
 WHERE L.DATA = :DATA_ABATE
   AND OC.ID_LINHA_PRODUCAO = 1)");
    scan.ParamByName("DATA_ABATE").SetAsDate(day);

    const int runs = 15;
    double counts = 0, oneScan = 0;
    // Interleaved, so that both meet the same state of the machine.
    for (int round = 0; round < 3; ++round) {
        counts += medianMs(runs, [&] { report.CalculaQuantidades(); }) / 3;
        oneScan += medianMs(runs, [&] {
                       scan.Close();
                       scan.Open();
                   }) / 3;
    }
    std::printf("busiest day of line 1: %s, %d lots, %d heading rows, %d rows in the scan\n", qPrintable(day.toString(Qt::ISODate)),
                report.cds_Relatorio.RecordCount(), static_cast<int>(report.ShownHeadingRows().size()), scan.RecordCount());
    std::printf("counts (CalculaQuantidades) %8.2f ms\none scan of the day          %8.2f ms\nratio %.1fx (goal <= 5x)\n", counts, oneScan,
                counts / oneScan);
    return 0;
}
