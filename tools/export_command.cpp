#include "tools/export_command.h"

#include "tools/command_line.h"
#include "session/global_library.h"
#include "resumo_desclassificacoes/resumo_desclassificacoes.h"
#include "resumo_desclassificacoes/resumo_export.h"
#include "base/error.h"

#include <QDate>
#include <QFileInfo>

namespace {

const char *kHelp = R"(Usage: r101 export --database FILE --user NAME [--company CODE] [--line ID] [--date DATE]
                   (--pdf OUT | --csv OUT)...

Runs the R101 report as the given user (password from KORVA_PASSWORD, or asked for
without echo; the role password from KORVA_ROLE_PASSWORD) for a production line (default:
the first of the user's line list) and a slaughter date (YYYY-MM-DD or DD/MM/YYYY;
default today), and writes it as PDF (the printed pages) and/or CSV. No display is needed.
)";

QDate parseDate(const QString &text)
{
    for (const char *format : {"yyyy-MM-dd", "dd/MM/yyyy"}) {
        const QDate date = QDate::fromString(text, QLatin1String(format));
        if (date.isValid())
            return date;
    }
    throw base::Error(QStringLiteral("'%1' não é uma data (use AAAA-MM-DD ou DD/MM/AAAA)").arg(text));
}

}

int RunExportCommand(QStringList args, QTextStream &out)
{
    if (args.contains(QStringLiteral("--help"))) {
        out << kHelp;
        return 0;
    }
    const LoginOptions login = TakeLoginOptions(args);
    const QString line = TakeOption(args, QStringLiteral("--line"));
    const QString dateText = TakeOption(args, QStringLiteral("--date"));
    QStringList pdfs, csvs;
    for (QString path; !(path = TakeOption(args, QStringLiteral("--pdf"))).isEmpty();)
        pdfs << path;
    for (QString path; !(path = TakeOption(args, QStringLiteral("--csv"))).isEmpty();)
        csvs << path;
    if (login.database.isEmpty() || login.user.isEmpty() || (pdfs.isEmpty() && csvs.isEmpty()) || !args.isEmpty())
        throw UsageError(QStringLiteral("usage: r101 export --database FILE --user NAME [--company CODE] [--line ID] "
                                        "[--date DATE] (--pdf OUT | --csv OUT)..."));
    const double lineId = line.isEmpty() ? 0 : WholeNumberArgument(line, QStringLiteral("--line"));
    const QDate date = dateText.isEmpty() ? QDate::currentDate() : parseDate(dateText);
    const QString password = LoginPassword(login.user);

    TGlobal_Library session;
    dataaccess::ConnectionParams &params = session.DBXConnection.Params();
    params.SetValue(QStringLiteral("Database"), QFileInfo(login.database).absoluteFilePath());
    params.SetValue(QStringLiteral("User_Name"), login.user);
    params.SetValue(QStringLiteral("Password"), password);
    if (!login.company.isEmpty())
        params.SetValue(QStringLiteral("DEFAULT COMPANY"), login.company);
    session.DBXConnection.Open();

    ResumoDesclassificacoes report(session.DBXConnection);
    report.OpenLinhaProducao();
    if (report.cds_LinhaProducao.IsEmpty())
        throw base::Error(QStringLiteral("O usuário não tem linhas de produção ativas de abate"));
    if (!line.isEmpty() && !report.cds_LinhaProducao.Locate(QStringLiteral("id_linha_producao"), lineId))
        throw base::Error(QStringLiteral("A linha de produção %1 não está na lista do usuário").arg(line));
    const double chosen = report.cds_LinhaProducao.FieldByName(QStringLiteral("id_linha_producao")).AsFloat();
    report.Run(chosen, date);
    for (const QString &path : pdfs) {
        ExportResumoPdf(report, path);
        out << "PDF: " << path << "\n";
    }
    for (const QString &path : csvs) {
        ExportResumoCsv(report, path);
        out << "CSV: " << path << "\n";
    }
    out << "Linha " << report.cds_LinhaProducao.FieldByName(QStringLiteral("descricao")).AsString() << ", "
        << date.toString(QStringLiteral("dd/MM/yyyy")) << ": " << report.cds_Relatorio.RecordCount() << " lotes\n";
    return 0;
}
