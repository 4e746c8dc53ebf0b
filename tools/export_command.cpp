#include "tools/export_command.h"

#include "tools/command_output.h"
#include "tools/report_run.h"
#include "resumo_desclassificacoes/resumo_export.h"

#include <cstdio>

namespace {

const char *kHelp = R"(Uso: r101 export --database ARQUIVO --user NOME [--company CÓDIGO] [--line ID] [--date DATA]
                  (--pdf SAÍDA | --csv SAÍDA)...

Roda o relatório R101 como o usuário dado (senha de KORVA_PASSWORD, ou pedida sem eco; a
senha da atribuição de KORVA_ROLE_PASSWORD) para uma linha de produção (padrão: a primeira
da lista do usuário) e uma data do abate (AAAA-MM-DD ou DD/MM/AAAA; padrão: hoje), e o grava
em PDF (as páginas impressas) e/ou CSV. SAÍDA "-" é a saída padrão; as mensagens vão então
para a saída de erros. Não precisa de tela.
)";

}

int RunExportCommand(const QStringList &args, QTextStream &out)
{
    CommandLine line(QStringLiteral("export"),
                     LoginOptionList() + RunOptionList()
                         + QList<QCommandLineOption>{ValueOption(QStringLiteral("pdf"), QStringLiteral("SAÍDA")),
                                                     ValueOption(QStringLiteral("csv"), QStringLiteral("SAÍDA"))});
    if (!line.parse(args)) {
        out << kHelp;
        return 0;
    }
    const LoginOptions login = LoginOptionsOf(line);
    const RunOptions options = RunOptionsOf(line);
    const QStringList pdfs = line.values(QStringLiteral("pdf")), csvs = line.values(QStringLiteral("csv"));
    if (pdfs.isEmpty() && csvs.isEmpty())
        throw line.error(QStringLiteral("falta a saída: --pdf ou --csv"));
    line.expectPositional(0, 0, QStringLiteral("--database ARQUIVO --user NOME (--pdf SAÍDA | --csv SAÍDA)..."));
    // Before the password is asked for and the report run.
    CheckCommandOutputs(pdfs + csvs, login.database);

    QTextStream errors(stderr);
    QTextStream &messages = (pdfs + csvs).contains(QStringLiteral("-")) ? errors : out;
    CommandReportRun run(login, options);
    ResumoDesclassificacoes &report = run.report();
    for (const QString &path : pdfs) {
        WriteCommandOutput(path, ResumoPdf(report));
        messages << "PDF: " << path << "\n";
    }
    for (const QString &path : csvs) {
        WriteCommandOutput(path, ResumoCsv(report));
        messages << "CSV: " << path << "\n";
    }
    messages << "Linha " << run.lineDescription() << " (empresa " << run.lineCompany() << "), "
             << options.date.toString(QStringLiteral("dd/MM/yyyy")) << ": " << report.cds_Relatorio.RecordCount() << " lotes\n";
    return 0;
}
