// Generates a 100-page report of its own, with as many elements a row as R101 (about 40),
// and writes it to PDF; prints pages per second of each step and the peak resident memory.
#include "reportengine/report.h"
#include "support/sample_report.h"

#include <QFile>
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
    // A framed cell with a number for each of R101's 19 count columns, beside the sample's own two.
    const reportengine::Font plain{"Arial", 7, false, false};
    for (int slot = 1; slot <= 19; ++slot) {
        const double left = 20 + (slot - 1) * 13.4;
        sample.report.DetailBand->add<reportengine::Shape>(QStringLiteral("cell%1").arg(slot), reportengine::MmRect{left, 0, 13.4, 4.763});
        sample.report.DetailBand->add<reportengine::DBText>(QStringLiteral("count%1").arg(slot), reportengine::MmRect{left + 1, 0.8, 11.4, 3},
                                                            "V", plain, reportengine::Alignment::Right, "#,0.0;-#,0.0");
    }
    QTemporaryDir dir;
    double generateSeconds = 0, pdfSeconds = 0;
    qsizetype pages = 0;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QList<reportengine::Page> generated = sample.report.Generate();
        generateSeconds += timer.nsecsElapsed() / 1e9;
        timer.restart();
        QFile file(dir.filePath("bench.pdf"));
        file.open(QIODevice::WriteOnly);
        reportengine::WritePdf(generated, file);
        pdfSeconds += timer.nsecsElapsed() / 1e9;
        pages = generated.size();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("pages per report: %lld, elements per row: %lld, rounds: %d\n", static_cast<long long>(pages),
                static_cast<long long>(sample.report.DetailBand->elements().size()), rounds);
    std::printf("generation: %.0f pages/s\n", pages * rounds / generateSeconds);
    std::printf("PDF writing: %.0f pages/s\n", pages * rounds / pdfSeconds);
    std::printf("generation and PDF: %.0f pages/s\n", pages * rounds / (generateSeconds + pdfSeconds));
    std::printf("peak resident memory: %.1f MiB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
