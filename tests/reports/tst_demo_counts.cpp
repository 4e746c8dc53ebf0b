#include "reports/count_checks.h"
#include "reports/plan_checks.h"
#include "support/demo_report.h"
#include "resumo_desclassificacoes/resumo_statements.h"
#include "resumo_desclassificacoes/resumo_table.h"

#include <QRegularExpression>

#include <QtTest>
#include <memory>

// The counts of a realistic data set: 30 demo days on every line.
namespace {

// The texts of each page but the issue time, which moves on between two generations.
QList<QStringList> pageTexts(const QList<reportengine::Page> &pages)
{
    static const QRegularExpression issueTime(QStringLiteral("\\d\\d:\\d\\d"));
    QList<QStringList> result;
    for (const reportengine::Page &page : pages) {
        result.append(QStringList());
        for (const reportengine::PageText &text : page.texts)
            if (!text.text.contains(issueTime))
                result.last() << text.text;
    }
    return result;
}

QList<QList<double>> countsOf(const ResumoTable &table)
{
    QList<QList<double>> counts{table.totals};
    for (const ResumoLot &lot : table.lots)
        counts << lot.counts;
    return counts;
}

}

class TestDemoCounts : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoReport> demo_;
    ResumoDesclassificacoes *report_ = nullptr;
    DemoSummary summary_;

private slots:
    void initTestCase()
    {
        demo_ = std::make_unique<DemoReport>(30);
        report_ = &demo_->report();
        summary_ = demo_->summary();
    }

    void theDayCountsAreThePerLotCountsOnEveryLineAndDay()
    {
        dataaccess::ClientDataSet &lines = report_->cds_LinhaProducao;
        QCOMPARE(lines.RecordCount(), 4);
        int lots = 0;
        for (int line = 0; line < lines.RecordCount(); ++line) {
            lines.First();
            for (int i = 0; i < line; ++i)
                lines.Next();
            const double id = lines.FieldByName("id_linha_producao").AsFloat();
            for (int day = 0; day < summary_.days; ++day) {
                const QDate date = QDate::currentDate().addDays(-day);
                report_->Run({id, date});
                lots += report_->cds_Relatorio.RecordCount();
                const QStringList differences = CountsDifferingFromPerLot(*report_);
                QVERIFY2(differences.isEmpty(), qPrintable(QStringLiteral("line %1, %2: ").arg(id).arg(date.toString(Qt::ISODate))
                                                           + differences.join("; ")));
            }
        }
        QCOMPARE(lots, summary_.lots);
    }

    // The demo database is analysed when made: with a month of days, its statistics are those
    // of a large file.
    void theCountsFindCarcassesAndAnomaliesByIndexOnAnAnalysedMonth()
    {
        const QStringList scans = LargeTableScans(demo_->path(), ResumoStatements::MetadesDosLotes());
        QVERIFY2(scans.isEmpty(), qPrintable(scans.join("; ")));
    }

    void theDetailAddsUpToEveryCellOfTheBusiestDay()
    {
        report_->cds_LinhaProducao.Locate("id_linha_producao", 1);
        report_->Run({1, summary_.busiestDay});
        QCOMPARE(report_->cds_Relatorio.RecordCount(), summary_.busiestDayLots);
        const QStringList differences = DetailsDifferingFromCounts(*report_);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join("; ")));
    }

    // The window leaves the counts to the pages that show them, a block of lots at a time;
    // its pages and its workbook are still those of the whole run.
    void countingAsThePagesReachTheLotsChangesNothing()
    {
        report_->cds_LinhaProducao.Locate("id_linha_producao", 1);
        const RunKey key{1, summary_.busiestDay};
        report_->Run(key);
        QVERIFY(report_->cds_Relatorio.RecordCount() > ResumoStatements::kLotesPorContagem);
        const QList<QStringList> wholeRunPages = pageTexts(report_->ppRelatorio.Generate());
        const QList<QList<double>> wholeRunCounts = countsOf(ResumoTableOf(*report_));

        report_->Prepare(key);
        QCOMPARE(pageTexts(report_->ppRelatorio.Generate()), wholeRunPages);
        report_->Prepare(key);
        QCOMPARE(countsOf(ResumoTableOf(*report_)), wholeRunCounts);
    }
};

QTEST_MAIN(TestDemoCounts)
#include "tst_demo_counts.moc"
