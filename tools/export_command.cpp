/*
 * Runs the report without a window and writes the result to the files asked for. RunExportCommand
 * first settles the arguments, then logs in and runs the report, and ends in one of two branches:
 * a single day through writeDay, or a period through writePeriod. Both hand writeEach a function
 * that makes the bytes for each path. Messages share one stream, which moves to the error output
 * when a file is sent to standard output.
 */
#include "tools/export_command.h"

#include "tools/command_output.h"
#include "tools/counted.h"
#include "tools/report_run.h"
#include "resumo_desclassificacoes/resumo_export.h"
#include "resumo_desclassificacoes/resumo_layout.h"
#include "resumo_desclassificacoes/resumo_period.h"
#include "resumo_desclassificacoes/resumo_workbook.h"

#include <cstdio>
#include <functional>
#include <optional>

namespace {

const char *kHelp = R"(Uso: r101 export --database BANCO --user NOME [--company CÓDIGO] [--line ID] [--date DATA]
                  (--pdf SAÍDA | --csv SAÍDA | --xlsx SAÍDA)...
       r101 export --database BANCO --user NOME [--company CÓDIGO] [--line ID]
                  --from DATA --to DATA (--csv SAÍDA | --xlsx SAÍDA)...

Roda o relatório R101 como o usuário dado (senha de KORVA_PASSWORD, ou pedida sem eco; a
senha da atribuição de KORVA_ROLE_PASSWORD) para uma linha de produção (padrão: a primeira
da lista do usuário) e uma data do abate (AAAA-MM-DD ou DD/MM/AAAA; padrão: hoje), e o grava
em PDF (as páginas impressas), CSV e/ou planilha XLSX (o relatório e as causas em ordem, com
gráfico). Com --from e --to, um período: uma linha por dia com a linha de totais do
relatório daquele dia, e na planilha as causas do período. SAÍDA "-" é a saída padrão; as
mensagens vão então para a saída de erros. Não precisa de tela. BANCO: o arquivo de um banco
da suíte, ou a conexão com o servidor Oracle da planta (veja r101 --help).
)";

// The names are looked up again as plain strings in periodOf() and RunExportCommand(), so a
// renamed option must change there too.
QList<QCommandLineOption> outputOptions()
{
    return {ValueOption(QStringLiteral("pdf"), QStringLiteral("SAÍDA")), ValueOption(QStringLiteral("csv"), QStringLiteral("SAÍDA")),
            ValueOption(QStringLiteral("xlsx"), QStringLiteral("SAÍDA")), ValueOption(QStringLiteral("from"), QStringLiteral("DATA")),
            ValueOption(QStringLiteral("to"), QStringLiteral("DATA"))};
}

// An option may be given more than once, so each format has a list of paths. RunExportCommand()
// fills the lists by position, which ties it to their order here.
struct Outputs {
    QStringList pdfs, csvs, xlsxs;
    QStringList all() const { return pdfs + csvs + xlsxs; }
};

// The first and last day of a period, when --from and --to ask for one.
struct Period {
    // Both days belong to the period, and periodOf() lets `to` equal `from` but not come before
    // it.
    QDate from, to;
};

// Gives nothing when neither option is present, which means a single day; a combination that
// cannot be served throws instead of falling back to one.
std::optional<Period> periodOf(const CommandLine &line, const Outputs &outputs)
{
    const bool from = line.isSet(QStringLiteral("from")), to = line.isSet(QStringLiteral("to"));
    if (!from && !to)
        return std::nullopt;
    // At least one of the two is set here, and both values are read below.
    line.require({QStringLiteral("from"), QStringLiteral("to")});
    if (line.isSet(QStringLiteral("date")))
        throw line.error(QStringLiteral("--date não vale com --from e --to"));
    if (!outputs.pdfs.isEmpty())
        throw line.error(QStringLiteral("um período não tem PDF: use --csv ou --xlsx"));
    const Period period{DateArgument(line.value(QStringLiteral("from"))), DateArgument(line.value(QStringLiteral("to")))};
    if (period.to < period.from)
        throw line.error(QStringLiteral("--to (%1) é anterior a --from (%2)")
                             .arg(line.value(QStringLiteral("to")), line.value(QStringLiteral("from"))));
    return period;
}

// `bytes` written to each of `paths`, each named in `messages` under `kind`.
void writeEach(const QStringList &paths, const char *kind, const std::function<QByteArray()> &bytes, QTextStream &messages)
{
    // `bytes` is called once per path: a format nobody asked for costs nothing, and two paths of
    // one format make the content twice.
    for (const QString &path : paths) {
        // Written before it is reported, so a path whose writing throws is not named as done.
        WriteCommandOutput(path, bytes());
        messages << kind << ": " << path << "\n";
    }
}

void writeDay(ResumoDesclassificacoes &report, const Outputs &outputs, QTextStream &messages)
{
    writeEach(outputs.pdfs, "PDF", [&] { return ResumoPdf(report); }, messages);
    // Taken from the report once, so the CSV and the workbook show the same rows.
    const ResumoTable table = ResumoTableOf(report);
    writeEach(outputs.csvs, "CSV", [&] { return ResumoCsv(table); }, messages);
    writeEach(outputs.xlsxs, "XLSX", [&] { return ResumoWorkbook(table); }, messages);
}

// No PDF branch is needed, because periodOf() has already turned down a period with PDF outputs.
void writePeriod(const ResumoPeriod &period, const Outputs &outputs, QTextStream &messages)
{
    writeEach(outputs.csvs, "CSV", [&] { return ResumoPeriodCsv(period); }, messages);
    writeEach(outputs.xlsxs, "XLSX", [&] { return ResumoPeriodWorkbook(period); }, messages);
}

}

int RunExportCommand(const QStringList &args, QTextStream &out)
{
    CommandLine line(QStringLiteral("export"), LoginOptionList() + RunOptionList() + outputOptions());
    // A false result leads to the help text and a successful exit; nothing after it runs.
    if (!line.parse(args)) {
        out << QString::fromUtf8(kHelp);
        return 0;
    }
    const LoginOptions login = LoginOptionsOf(line);
    const Outputs outputs{line.values(QStringLiteral("pdf")), line.values(QStringLiteral("csv")),
                          line.values(QStringLiteral("xlsx"))};
    if (outputs.all().isEmpty())
        throw line.error(QStringLiteral("falta a saída: --pdf, --csv ou --xlsx"));
    const std::optional<Period> period = periodOf(line, outputs);
    // For a period the report is first run on its opening day, whatever date the options held;
    // RunResumoPeriod below then gets both ends.
    RunOptions options = RunOptionsOf(line);
    if (period)
        options.date = period->from;
    line.expectPositional(0, 0, QStringLiteral("--database BANCO --user NOME (--pdf SAÍDA | --csv SAÍDA)..."));
    // Before the password is asked for and the report run.
    CheckCommandOutputs(outputs.all(), login.database);

    QTextStream errors(stderr);
    // With a file going to "-", a message on the same stream would end up inside the file's bytes.
    QTextStream &messages = TakesStandardOutput(outputs.all()) ? errors : out;
    CommandReportRun run(login, options);
    // Belongs to `run`, which must stay alive until the last file is written.
    ResumoDesclassificacoes &report = run.report();
    const QString lineText = QStringLiteral("Linha %1 (empresa %2), ").arg(run.lineDescription(), run.lineCompany());
    if (!period) {
        writeDay(report, outputs, messages);
        // A day without lots is no failure: the files are written, the message says so, and the
        // exit status is 0.
        const int lots = report.cds_Relatorio.RecordCount();
        messages << lineText << options.date.toString(QStringLiteral("dd/MM/yyyy")) << ": "
                 << (lots > 0 ? Counted(lots, "lote", "lotes") : QStringLiteral("nenhum lote (%1)").arg(NoLotsText())) << "\n";
        return 0;
    }
    // The line comes from the key of the report just run, so a default line chosen there also
    // holds for the period.
    const ResumoPeriod days = RunResumoPeriod(report, report.Key().line, period->from, period->to);
    writePeriod(days, outputs, messages);
    // Summed over the days for the closing message: days of 3, 0 and 4 lots count as 7.
    int lots = 0;
    for (const PeriodDay &day : days.days)
        lots += day.lots;
    messages << lineText << period->from.toString(QStringLiteral("dd/MM/yyyy")) << " a " << period->to.toString(QStringLiteral("dd/MM/yyyy"))
             << ": " << Counted(days.days.size(), "dia", "dias") << ", " << Counted(lots, "lote", "lotes") << "\n";
    return 0;
}
