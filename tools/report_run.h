#pragma once

#include "tools/command_line.h"
#include "session/global_library.h"
#include "resumo_desclassificacoes/resumo_desclassificacoes.h"

#include <QDate>
#include <memory>

// "[--line ID] [--date DATE]": the line as given (empty: the first of the user's line
// list) and the slaughter date (YYYY-MM-DD or DD/MM/YYYY; default today).
struct RunOptions {
    QString line;
    QDate date;
};
QList<QCommandLineOption> RunOptionList();
// A date written YYYY-MM-DD or DD/MM/YYYY; an error naming it otherwise.
QDate DateArgument(const QString &text);
RunOptions RunOptionsOf(const CommandLine &line);

// The report run of a command: the session logged in with the login options (password
// from KORVA_PASSWORD or asked for), and the report run for the chosen line and date.
class CommandReportRun {
public:
    CommandReportRun(const LoginOptions &login, const RunOptions &options);
    CommandReportRun(const CommandReportRun &) = delete;
    CommandReportRun &operator=(const CommandReportRun &) = delete;

    ResumoDesclassificacoes &report() { return *report_; }
    QString lineDescription();
    // The company the line belongs to, which may differ from the session's working company.
    QString lineCompany();

private:
    TGlobal_Library session_;
    std::unique_ptr<ResumoDesclassificacoes> report_;
};
