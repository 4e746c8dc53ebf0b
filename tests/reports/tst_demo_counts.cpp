#include "suitedb/admin.h"
#include "reports/count_checks.h"
#include "tools/demo_database.h"
#include "session/global_library.h"
#include "support/suite_fixture.h"

#include <QtTest>
#include <memory>

// The counts of a realistic data set: 30 demo days on every line.
class TestDemoCounts : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<TGlobal_Library> module_;
    std::unique_ptr<ResumoDesclassificacoes> report_;
    DemoSummary demo_;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        qputenv("KORVA_ROLE_PASSWORD", SuiteFixture::kRolePassword);
        path_ = dir_.filePath("demo.db");
        demo_ = CreateDemoDatabase(path_, QLatin1String(SuiteFixture::kRolePassword), DemoOptions{30, 1}, {});
        suitedb::Admin::open(path_).setUser(SuiteFixture::kUser, SuiteFixture::kPassword, {1, 2, 3});
        module_ = std::make_unique<TGlobal_Library>();
        dataaccess::ConnectionParams &params = module_->DBXConnection.Params();
        params.SetValue("Database", path_);
        params.SetValue("User_Name", SuiteFixture::kUser);
        params.SetValue("Password", SuiteFixture::kPassword);
        params.SetValue("DEFAULT COMPANY", "1");
        report_ = std::make_unique<ResumoDesclassificacoes>(module_->DBXConnection);
        report_->OpenLinhaProducao();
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
            for (int day = 0; day < demo_.days; ++day) {
                const QDate date = QDate::currentDate().addDays(-day);
                report_->Run({id, date});
                lots += report_->cds_Relatorio.RecordCount();
                const QStringList differences = CountsDifferingFromPerLot(*report_);
                QVERIFY2(differences.isEmpty(), qPrintable(QStringLiteral("line %1, %2: ").arg(id).arg(date.toString(Qt::ISODate))
                                                           + differences.join("; ")));
            }
        }
        QCOMPARE(lots, demo_.lots);
    }

    void theDetailAddsUpToEveryCellOfTheBusiestDay()
    {
        report_->cds_LinhaProducao.Locate("id_linha_producao", 1);
        report_->Run({1, demo_.busiestDay});
        QCOMPARE(report_->cds_Relatorio.RecordCount(), demo_.busiestDayLots);
        const QStringList differences = DetailsDifferingFromCounts(*report_);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join("; ")));
    }
};

QTEST_MAIN(TestDemoCounts)
#include "tst_demo_counts.moc"
