// Times whole `r101 export --pdf` processes (start, logon, report run, PDF) for the busiest
// day of line 1 and for a day without lots, in interleaved pairs so both meet the same
// machine load, and prints the median of each and their ratio.
// Usage: bench_export_process DATABASE USER [PAIRS] (password in KORVA_PASSWORD, role
// password in KORVA_ROLE_PASSWORD); bench/run_export_bench.sh makes the databases.
#include "bench/bench_session.h"
#include "bench/busiest_day.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Milliseconds one export process takes; exits the benchmark when the export fails.
double exportMs(const QStringList &args)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(R101_BINARY), args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "r101 export failed: %s\n", process.readAllStandardError().constData());
        std::exit(1);
    }
    return timer.nsecsElapsed() / 1e6;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int pairs = argc == 4 ? QByteArray(argv[3]).toInt() : 15;
    if ((argc != 3 && argc != 4) || pairs < 1) {
        std::fprintf(stderr, "usage: bench_export_process DATABASE USER [PAIRS]\n");
        return 2;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    const QString user = QString::fromLocal8Bit(argv[2]);
    QDate busiest;
    {
        TGlobal_Library session;
        OpenBenchSession(session, database, user);
        busiest = busiestDay(session.DBXConnection);
    }
    const QDate empty(2000, 1, 3); // before any demo data

    QTemporaryDir dir;
    const auto args = [&](const QDate &day) {
        return QStringList{"export", "--database", database, "--user", user, "--company", "1", "--line", "1",
                           "--date", day.toString(Qt::ISODate), "--pdf", dir.filePath("r101.pdf")};
    };
    exportMs(args(busiest)); // brings the file and the program into the page cache
    QList<double> busy, quiet;
    for (int i = 0; i < pairs; ++i) {
        busy << exportMs(args(busiest));
        quiet << exportMs(args(empty));
    }
    std::printf("r101 export --pdf, median of %d interleaved pairs\n", pairs);
    std::printf("busiest day of line 1 (%s): %8.1f ms\n", qPrintable(busiest.toString(Qt::ISODate)), median(busy));
    std::printf("day without lots (%s):    %8.1f ms\n", qPrintable(empty.toString(Qt::ISODate)), median(quiet));
    std::printf("ratio busiest / without lots: %.2f\n", median(busy) / median(quiet));
    return 0;
}
