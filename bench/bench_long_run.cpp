// Connects through the host's entry point, runs the R101 report of the busiest day of line 1
// and generates its pages, RUNS times (default 1000) in one process, and shows whether the
// peak resident memory grows after the first 100 runs. Exits 1 when it grows by more than 5 %.
// Usage: bench_long_run DATABASE USER [RUNS] (password in KORVA_PASSWORD, role password in
// KORVA_ROLE_PASSWORD); bench/run_long_run.sh makes the database.
#include "bench/busiest_day.h"
#include "library/entry_points.h"
#include "session/global_library.h"
#include "resumo_desclassificacoes/resumo_desclassificacoes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

namespace {

// The process's peak resident size so far, in KiB.
long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    static const QRegularExpression peak(QStringLiteral("VmHWM:\\s+(\\d+) kB"));
    return peak.match(QString::fromLatin1(status.readAll())).captured(1).toLong();
}

void connectAsTheHostDoes(const QByteArray &block)
{
    Global_Library->DBXConnection.Close();
    if (DBSyncXE(nullptr, nullptr, block.constData()) != 0) {
        std::fprintf(stderr, "connect failed: %s\n", LibLastError());
        std::exit(1);
    }
}

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc == 4 ? QByteArray(argv[3]).toInt() : 1000;
    if ((argc != 3 && argc != 4) || runs < 100) {
        std::fprintf(stderr, "usage: bench_long_run DATABASE USER [RUNS, at least 100]\n");
        return 2;
    }
    const QByteArray block = QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\nDEFAULT COMPANY=1\r\n")
                                 .arg(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), qEnvironmentVariable("KORVA_PASSWORD"))
                                 .toUtf8();
    connectAsTheHostDoes(block);
    const QDate day = busiestDay(Global_Library->DBXConnection);

    long peakAfter100 = 0;
    int lots = 0, pages = 0;
    QElapsedTimer timer;
    timer.start();
    for (int run = 1; run <= runs; ++run) {
        connectAsTheHostDoes(block);
        ResumoDesclassificacoes report(Global_Library->DBXConnection);
        report.OpenLinhaProducao();
        report.cds_LinhaProducao.Locate("id_linha_producao", 1);
        report.Run({1, day});
        pages = static_cast<int>(report.ppRelatorio.Generate().size());
        lots = report.cds_Relatorio.RecordCount();
        if (run == 100)
            peakAfter100 = peakResidentKiB();
    }
    const long peakAtEnd = peakResidentKiB();
    const double growth = 100.0 * (peakAtEnd - peakAfter100) / peakAfter100;
    std::printf("%d runs of %s (%d lots, %d pages) in %.1f s, %.1f ms a run\n", runs, qPrintable(day.toString(Qt::ISODate)), lots,
                pages, timer.elapsed() / 1000.0, static_cast<double>(timer.elapsed()) / runs);
    std::printf("peak resident size after 100 runs: %.1f MiB; after %d: %.1f MiB; growth %.2f %%\n", peakAfter100 / 1024.0, runs,
                peakAtEnd / 1024.0, growth);
    const bool steady = growth <= 5.0;
    std::printf("%s\n", steady ? "memory steady (within 5 %)" : "MEMORY GROWS (more than 5 %)");
    LibExit();
    return steady ? 0 : 1;
}
