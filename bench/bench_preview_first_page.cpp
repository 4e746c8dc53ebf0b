// Clicks "Visualiza" in the report window as a person does, on the busiest day of line 1
// of two demo databases in turn (a big day and a small one), and times from the click to
// the preview's first page painted and to its last page made. Prints the medians of
// ROUNDS interleaved rounds (default 15) and their ratios.
// Usage: bench_preview_first_page BIG_DATABASE SMALL_DATABASE USER [ROUNDS] (passwords as
// for bench_resumo_run); bench/run_preview_bench.sh makes the databases and runs it
// offscreen and under Xvfb.
#include "bench/bench_session.h"
#include "bench/busiest_day.h"
#include "forms/tcf_preview7.h"
#include "resumo_desclassificacoes/tf_rresumo_desclassificacoes_rastreabilidade.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The report window of one database, open on its busiest day.
struct Day {
    Day(const QString &database, const QString &user)
    {
        OpenBenchSession(session, database, user);
        day = busiestDay(session.DBXConnection);
        window = std::make_unique<TF_RResumoDesclassificacoesRastreabilidade>(session.DBXConnection);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            std::fprintf(stderr, "the report window never became active\n");
        window->cxDateEditDataAbate->setDate(day);
    }
    TGlobal_Library session;
    QDate day;
    std::unique_ptr<TF_RResumoDesclassificacoesRastreabilidade> window;
    std::vector<double> firstPainted, lastMade;
    int lots = 0, pages = 0;
};

// Times one preview from the click: the first paint of the viewer's page area with a page
// to show (the paint itself included), and the end of its generation, which closes it.
class PreviewClock : public QObject {
public:
    void start() { timer_.start(), firstPainted_ = lastMade_ = -1, watched_ = nullptr; }
    double firstPainted() const { return firstPainted_; }
    double lastMade() const { return lastMade_; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        TCF_Preview7 *preview = TCF_Preview7::Instance;
        if (!preview || event->type() != QEvent::Paint || object != preview->ppViewer1->viewport())
            return false;
        if (watched_ != preview)
            watch(preview);
        if (firstPainted_ >= 0 || preview->ppViewer1->PageCount() == 0)
            return false;
        static_cast<QObject *>(object)->event(event);
        firstPainted_ = elapsed();
        return true;
    }

private:
    void watch(TCF_Preview7 *preview)
    {
        watched_ = preview;
        QObject::connect(preview->ppViewer1, &reportengine::Viewer::statusChanged, preview, [this, preview] {
            if (preview->ppViewer1->Generating())
                return;
            lastMade_ = elapsed();
            QTimer::singleShot(0, preview, &QDialog::reject);
        });
    }
    double elapsed() const { return timer_.nsecsElapsed() / 1e6; }

    QElapsedTimer timer_;
    double firstPainted_ = -1, lastMade_ = -1;
    TCF_Preview7 *watched_ = nullptr;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc == 5 ? QByteArray(argv[4]).toInt() : 15;
    if ((argc != 4 && argc != 5) || rounds < 1) {
        std::fprintf(stderr, "usage: bench_preview_first_page BIG_DATABASE SMALL_DATABASE USER [ROUNDS]\n");
        return 2;
    }
    const QString user = QString::fromLocal8Bit(argv[3]);
    Day big(QString::fromLocal8Bit(argv[1]), user), small(QString::fromLocal8Bit(argv[2]), user);
    PreviewClock clock;
    app.installEventFilter(&clock);
    // One unmeasured preview each first warms the caches, as bench_resumo_run's run does.
    for (int round = 0; round <= rounds; ++round)
        for (Day *day : {&big, &small}) {
            clock.start();
            QTest::mouseClick(day->window->B_Visualiza, Qt::LeftButton);
            if (clock.firstPainted() < 0 || clock.lastMade() < 0) {
                std::fprintf(stderr, "the preview of %s showed no page\n", qPrintable(day->day.toString(Qt::ISODate)));
                return 1;
            }
            if (round == 0)
                continue;
            day->firstPainted.push_back(clock.firstPainted());
            day->lastMade.push_back(clock.lastMade());
            day->lots = day->window->Resumo.cds_Relatorio.RecordCount();
        }
    std::printf("platform %s, medians of %d rounds, from the click on Visualiza\n", qPrintable(QApplication::platformName()), rounds);
    for (const Day *day : {&big, &small})
        std::printf("%5d lots: page 1 painted %7.1f ms, last page made %7.1f ms\n", day->lots, median(day->firstPainted),
                    median(day->lastMade));
    const double ratio = median(big.firstPainted) / median(small.firstPainted);
    std::printf("page 1 painted, big day / small day: %.2fx (goal <= 1.3x); big day %.1f ms (goal <= 120 ms)\n", ratio,
                median(big.firstPainted));
    return 0;
}
