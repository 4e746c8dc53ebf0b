#include "reports/count_checks.h"
#include "support/demo_report.h"

#include <QtTest>
#include <memory>

// The counts of a realistic data set: 30 demo days on every line.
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

    void theDetailAddsUpToEveryCellOfTheBusiestDay()
    {
        report_->cds_LinhaProducao.Locate("id_linha_producao", 1);
        report_->Run({1, summary_.busiestDay});
        QCOMPARE(report_->cds_Relatorio.RecordCount(), summary_.busiestDayLots);
        const QStringList differences = DetailsDifferingFromCounts(*report_);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join("; ")));
    }
};

QTEST_MAIN(TestDemoCounts)
#include "tst_demo_counts.moc"
