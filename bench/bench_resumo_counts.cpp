// The counts phase of the R101 report on the busiest day of line 1 of each demo database
// given, side by side with one raw SQLite scan (sqlite3 itself, not the project's data
// layer) of the rows the counts read: that day's carcasses and their anomaly records,
// every column the counts use read out. Prints both CPU times and their per-round ratio
// with their spreads, and the goal.
// Usage: bench_resumo_counts USER DATABASE... (passwords as for bench_resumo_run);
// bench/run_count_benches.sh makes the databases.
#include "bench/busiest_day_report.h"
#include "bench/side_by_side.h"

#include <QGuiApplication>
#include <cstdio>
#include <sqlite3.h>

namespace {

const double kGoal = 2.0;
const int kRounds = 21;

// The day's halves as the counts read them, by a plain prepared statement.
class RawScan {
public:
    RawScan(const QString &database, const QDate &day)
    {
        sqlite3_open_v2(database.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(db_, R"(SELECT R.ID_REGISTRO_ABATE, R.ID_LOTE_ABATE, R.CODIGO_EMPRESA, R.ID_TIPIFICACAO, R.ID_TIPIFICACAO_B,
       R.PROCEDENCIA_CAMARA, R.PROCEDENCIA_CAMARA_B, L.ID_DESTINO_ABATE, H.BANDA, H.PONTO_CONTROLE,
       H.ID_HABILITACAO_ANTERIOR, H.ID_HABILITACAO_ATUAL, H.MOTIVO_DESCLASSIFICACAO
  FROM "KORVA_PEC$LOTE_ABATE" L
  JOIN "KORVA_PEC$ORDEM_COMPRA_GADO" OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
  JOIN "KORVA_PEC$REGISTRO_ABATE" R ON R.ID_LOTE_ABATE = L.ID_LOTE_ABATE
  LEFT JOIN "KORVA_PEC$HISTORICO_ANOMALIA" H ON H.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
 WHERE L.DATA = ?1
   AND OC.ID_LINHA_PRODUCAO = 1)",
                           -1, &scan_, nullptr);
        const QByteArray date = day.toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
        sqlite3_bind_text(scan_, 1, date.constData(), int(date.size()), SQLITE_TRANSIENT);
    }
    ~RawScan()
    {
        sqlite3_finalize(scan_);
        sqlite3_close(db_);
    }
    RawScan(const RawScan &) = delete;
    RawScan &operator=(const RawScan &) = delete;

    // Rows read; every value is read as its stored type.
    int run()
    {
        int rows = 0;
        sqlite3_reset(scan_);
        while (sqlite3_step(scan_) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(scan_); ++c)
                if (sqlite3_column_type(scan_, c) == SQLITE_TEXT)
                    sink_ += sqlite3_column_bytes(scan_, c);
                else
                    sink_ += sqlite3_column_double(scan_, c);
        }
        return rows;
    }

private:
    sqlite3 *db_ = nullptr;
    sqlite3_stmt *scan_ = nullptr;
    double sink_ = 0;
};

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_resumo_counts USER DATABASE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const QString database = QString::fromLocal8Bit(argv[i]);
        BusiestDayReport busiest(database, QString::fromLocal8Bit(argv[1]));
        ResumoDesclassificacoes &report = busiest.report();
        RawScan scan(database, busiest.day());
        const int rows = scan.run();
        const SideBySide figures = sideBySide(kRounds, [&] { report.CalculaQuantidades(); }, [&] { scan.run(); });
        std::printf("%s: busiest day of line 1 %s, %d lots, %d heading rows, %d rows in the scan\n", argv[i],
                    qPrintable(busiest.day().toString(Qt::ISODate)), report.cds_Relatorio.RecordCount(),
                    static_cast<int>(report.ShownHeadingRows().size()), rows);
        printSideBySide("counts (CalculaQuantidades)", "raw scan of the day", figures, kGoal);
    }
    return 0;
}
