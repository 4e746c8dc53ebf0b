#pragma once

#include "session/global_library.h"
#include "resumo_desclassificacoes/resumo_desclassificacoes.h"

#include <QDate>
#include <memory>

// The R101 report of a benchmark: logged in as `user` on `database` (password in
// KORVA_PASSWORD, role password in KORVA_ROLE_PASSWORD) and run once, which warms the
// caches, for the busiest day of line 1.
class BusiestDayReport {
public:
    BusiestDayReport(const QString &database, const QString &user);
    BusiestDayReport(const BusiestDayReport &) = delete;
    BusiestDayReport &operator=(const BusiestDayReport &) = delete;

    dataaccess::Connection &connection() { return session_.DBXConnection; }
    QDate day() const { return day_; }
    ResumoDesclassificacoes &report() { return *report_; }

private:
    TGlobal_Library session_;
    QDate day_;
    std::unique_ptr<ResumoDesclassificacoes> report_;
};
