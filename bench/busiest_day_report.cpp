#include "bench/busiest_day_report.h"

#include "bench/busiest_day.h"

BusiestDayReport::BusiestDayReport(const QString &database, const QString &user)
{
    dataaccess::Connection &connection = session_.DBXConnection;
    connection.Params().SetValue("Database", database);
    connection.Params().SetValue("User_Name", user);
    connection.Params().SetValue("Password", qEnvironmentVariable("KORVA_PASSWORD"));
    connection.Params().SetValue("DEFAULT COMPANY", "1");
    connection.Open();
    day_ = busiestDay(connection);
    report_ = std::make_unique<ResumoDesclassificacoes>(connection);
    report_->OpenLinhaProducao();
    report_->cds_LinhaProducao.Locate("id_linha_producao", 1);
    report_->Run(1, day_);
}
