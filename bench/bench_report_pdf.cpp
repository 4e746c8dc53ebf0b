// Generates a 100-page report of its own and writes it to PDF; prints pages per second
// of each step and the peak resident memory.
#include "reportengine/report.h"
#include "support/sample_report.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    SampleReport sample(99 * 30 + 20); // 100 pages
    QTemporaryDir dir;
    double generateSeconds = 0, pdfSeconds = 0;
    qsizetype pages = 0;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QList<reportengine::Page> generated = sample.report.Generate();
        generateSeconds += timer.nsecsElapsed() / 1e9;
        timer.restart();
        reportengine::WritePdf(generated, dir.filePath("bench.pdf"));
        pdfSeconds += timer.nsecsElapsed() / 1e9;
        pages = generated.size();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("pages per report: %lld, rounds: %d\n", static_cast<long long>(pages), rounds);
    std::printf("generation: %.0f pages/s\n", pages * rounds / generateSeconds);
    std::printf("PDF writing: %.0f pages/s\n", pages * rounds / pdfSeconds);
    std::printf("generation and PDF: %.0f pages/s\n", pages * rounds / (generateSeconds + pdfSeconds));
    std::printf("peak resident memory: %.1f MiB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
