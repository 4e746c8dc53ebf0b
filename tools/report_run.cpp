/*
 * Turns the command's line and date options into checked values and runs the report with them.
 * RunOptionsOf settles the options first; CommandReportRun then logs in, opens the user's line
 * list, places it on the wanted line and runs the report for that line and the date. The list's
 * current row is shared state: the two line getters read it after the run.
 */
#include "tools/report_run.h"

#include "base/error.h"

QDate DateArgument(const QString &text)
{
    for (const char *format : {"yyyy-MM-dd", "dd/MM/yyyy"}) {
        const QDate date = QDate::fromString(text, QLatin1String(format));
        // QDate reads a leading minus as a year before Christ.
        if (date.isValid() && date.year() > 0)
            return date;
    }
    throw base::Error(QStringLiteral("'%1' não é uma data (use AAAA-MM-DD ou DD/MM/AAAA)").arg(text));
}

QList<QCommandLineOption> RunOptionList()
{
    return {ValueOption(QStringLiteral("line"), QStringLiteral("ID")), ValueOption(QStringLiteral("date"), QStringLiteral("DATA"))};
}

RunOptions RunOptionsOf(const CommandLine &line)
{
    const QString id = line.value(QStringLiteral("line"));
    // Called for its check; the returned number is not used, as the option is kept as text.
    if (!id.isEmpty())
        WholeNumberArgument(id, QStringLiteral("--line"));
    const QString date = line.value(QStringLiteral("date"));
    return {id, date.isEmpty() ? QDate::currentDate() : DateArgument(date)};
}

CommandReportRun::CommandReportRun(const LoginOptions &login, const RunOptions &options)
{
    const QString password = LoginPassword(login.user);
    dataaccess::ConnectionParams &params = session_.DBXConnection.Params();
    params.SetValue(QStringLiteral("Database"), login.database);
    params.SetValue(QStringLiteral("User_Name"), login.user);
    params.SetValue(QStringLiteral("Password"), password);
    if (!login.company.isEmpty())
        params.SetValue(QStringLiteral("DEFAULT COMPANY"), login.company);
    session_.DBXConnection.Open();
    // Created after the logon because it works on the open connection. session_ is declared before
    // report_, so it also outlives it.
    report_ = std::make_unique<ResumoDesclassificacoes>(session_.DBXConnection);
    report_->OpenLinhaProducao();
    dataaccess::ClientDataSet &lines = report_->cds_LinhaProducao;
    if (lines.IsEmpty())
        throw base::Error("O usuário não tem linhas de produção ativas de abate");
    // Locate does more than test: it moves the list to the line found, and Run below takes the id
    // from the current row. Without --line the list stays where opening left it.
    if (!options.line.isEmpty() && !lines.Locate(QStringLiteral("id_linha_producao"), options.line.toDouble()))
        throw base::Error(QStringLiteral("A linha de produção %1 não está na lista do usuário").arg(options.line));
    report_->Run({lines.FieldByName(QStringLiteral("id_linha_producao")).AsFloat(), options.date});
}

QString CommandReportRun::lineDescription()
{
    return report_->cds_LinhaProducao.FieldByName(QStringLiteral("descricao")).AsString();
}

QString CommandReportRun::lineCompany()
{
    return report_->cds_LinhaProducao.FieldByName(QStringLiteral("codigo_empresa")).AsString();
}
