/*
 * Chains logon, day lookup and one report run in the constructor.
 */
#include "bench/busiest_day_report.h"

#include "bench/bench_session.h"
#include "bench/busiest_day.h"

BusiestDayReport::BusiestDayReport(const QString &database, const QString &user)
{
    OpenBenchSession(session_, database, user);
    dataaccess::Connection &connection = session_.DBXConnection;
    day_ = busiestDay(connection);
    // The report uses session_'s connection; session_ is declared before report_, so it is
    // destroyed after it.
    report_ = std::make_unique<ResumoDesclassificacoes>(connection);
    report_->OpenLinhaProducao();
    report_->cds_LinhaProducao.Locate("id_linha_producao", 1);
    report_->Run({1, day_});
}
