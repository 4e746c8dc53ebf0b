/*
 * Builds a demo database, registers the fixture's user in it and opens a report on a session with
 * that user's settings, in that order because each step works on what the one before left.
 */
#include "support/demo_report.h"

#include "suitedb/admin.h"
#include "support/suite_fixture.h"

DemoReport::DemoReport(int days)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    qputenv("KORVA_ROLE_PASSWORD", SuiteFixture::kRolePassword);
    const QString path = this->path();
    summary_ = CreateDemoDatabase(path, QLatin1String(SuiteFixture::kRolePassword), DemoOptions{days, 1}, {});
    suitedb::Admin::open(path).setUser(SuiteFixture::kUser, SuiteFixture::kPassword, {1, 2, 3});
    module_ = std::make_unique<TGlobal_Library>();
    dataaccess::ConnectionParams &params = module_->DBXConnection.Params();
    params.SetValue("Database", ServerNameOf(path));
    params.SetValue("User_Name", SuiteFixture::kUser);
    params.SetValue("Password", SuiteFixture::kPassword);
    params.SetValue("DEFAULT COMPANY", "1");
    // The report works on module_'s connection; module_ is declared first, so it is destroyed
    // last.
    report_ = std::make_unique<ResumoDesclassificacoes>(module_->DBXConnection);
    report_->OpenLinhaProducao();
}
