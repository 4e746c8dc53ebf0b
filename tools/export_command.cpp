#include "tools/export_command.h"

#include "tools/report_run.h"
#include "resumo_desclassificacoes/output_file.h"
#include "resumo_desclassificacoes/resumo_export.h"

namespace {

const char *kHelp = R"(Usage: r101 export --database FILE --user NAME [--company CODE] [--line ID] [--date DATE]
                   (--pdf OUT | --csv OUT)...

Runs the R101 report as the given user (password from KORVA_PASSWORD, or asked for
without echo; the role password from KORVA_ROLE_PASSWORD) for a production line (default:
the first of the user's line list) and a slaughter date (YYYY-MM-DD or DD/MM/YYYY;
default today), and writes it as PDF (the printed pages) and/or CSV. No display is needed.
)";

}

int RunExportCommand(QStringList args, QTextStream &out)
{
    if (args.contains(QStringLiteral("--help"))) {
        out << kHelp;
        return 0;
    }
    const LoginOptions login = TakeLoginOptions(args);
    const RunOptions options = TakeRunOptions(args);
    QStringList pdfs, csvs;
    for (QString path; !(path = TakeOption(args, QStringLiteral("--pdf"))).isEmpty();)
        pdfs << path;
    for (QString path; !(path = TakeOption(args, QStringLiteral("--csv"))).isEmpty();)
        csvs << path;
    if (login.database.isEmpty() || login.user.isEmpty() || (pdfs.isEmpty() && csvs.isEmpty()) || !args.isEmpty())
        throw UsageError(QStringLiteral("usage: r101 export --database FILE --user NAME [--company CODE] [--line ID] "
                                        "[--date DATE] (--pdf OUT | --csv OUT)..."));
    // Before the password is asked for and the report run.
    CheckOutputPaths(pdfs + csvs, login.database);

    CommandReportRun run(login, options);
    ResumoDesclassificacoes &report = run.report();
    for (const QString &path : pdfs) {
        ExportResumoPdf(report, path);
        out << "PDF: " << path << "\n";
    }
    for (const QString &path : csvs) {
        ExportResumoCsv(report, path);
        out << "CSV: " << path << "\n";
    }
    out << "Linha " << run.lineDescription() << " (empresa " << run.lineCompany() << "), " << options.date.toString(QStringLiteral("dd/MM/yyyy")) << ": "
        << report.cds_Relatorio.RecordCount() << " lotes\n";
    return 0;
}
