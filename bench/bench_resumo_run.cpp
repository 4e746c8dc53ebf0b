// Runs the whole R101 report for the busiest day of line 1 of a demo database and prints
// the time of each phase and the number of statements sent to the database.
// Usage: bench_resumo_run DATABASE USER (password in KORVA_PASSWORD, role password in
// KORVA_ROLE_PASSWORD); bench/run_resumo_bench.sh makes the database.
#include "bench/busiest_day_report.h"
#include "resumo_desclassificacoes/resumo_export.h"

#include <QFile>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_resumo_run DATABASE USER\n");
        return 2;
    }
    BusiestDayReport busiest(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    dataaccess::Connection &connection = busiest.connection();
    ResumoDesclassificacoes &report = busiest.report();
    const QDate day = busiest.day();
    QTemporaryDir dir;
    QList<reportengine::Page> pages;
    const std::pair<const char *, std::function<void()>> phases[] = {
        {"lot rows (Q_Relatorio)", [&] { report.LoadLots(); }},
        {"issue-date flag", [&] { report.ReadIssueDateFlag(); }},
        {"column plan (MontaColunas)", [&] { report.MontaColunas(); }},
        {"counts (CalculaQuantidades)", [&] { report.CalculaQuantidades(); }},
        {"generation with legend", [&] { pages = report.ppRelatorio.Generate(); }},
        {"PDF writing", [&] {
             QFile file(dir.filePath("r101.pdf"));
             file.open(QIODevice::WriteOnly);
             reportengine::WritePdf(pages, file);
         }},
    };
    std::printf("busiest day of line 1: %s, %d lots\n", qPrintable(day.toString(Qt::ISODate)), report.cds_Relatorio.RecordCount());
    double total = 0;
    for (const auto &[name, run] : phases) {
        const quint64 before = connection.StatementsRun;
        QElapsedTimer timer;
        timer.start();
        run();
        const double ms = timer.nsecsElapsed() / 1e6;
        total += ms;
        std::printf("%-38s %9.1f ms %6llu statements\n", name, ms, static_cast<unsigned long long>(connection.StatementsRun - before));
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%-38s %9.1f ms, %lld pages, peak resident memory %.1f MiB\n", "whole run", total,
                static_cast<long long>(pages.size()), usage.ru_maxrss / 1024.0);
    return 0;
}
