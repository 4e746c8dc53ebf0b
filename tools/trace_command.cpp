/*
 * Lists the items behind one count of the report, as a table or as CSV. The options are read and
 * the output checked first; CommandReportRun then logs in and runs the report. chosenLot and
 * chosenHeading translate the user's words into a lot and a column of that finished report, so
 * they can only work after the run, and their errors list the choices it offers. Rastreabilidade
 * fetches the rows for the pair, and their weights feed the closing summary.
 */
#include "tools/trace_command.h"

#include "resumo_desclassificacoes/rastreabilidade.h"
#include "tools/command_output.h"
#include "tools/report_run.h"
#include "base/error.h"

#include <algorithm>

namespace {

const char *kHelp = R"(Uso: r101 trace --database BANCO --user NOME [--company CÓDIGO] [--line ID] [--date DATA]
                  --lot LOTE --heading TÍTULO [--csv SAÍDA]

Mostra os itens (meias-carcaças, com peso 1 ou 0,5) que somam uma contagem do relatório
R101 da linha (padrão: a primeira da lista do usuário) e data do abate (AAAA-MM-DD ou
DD/MM/AAAA; padrão: hoje). --lot é o lote como impresso ("07"), seu número, ou TOTAL
para a linha de totais; --heading é o título da coluna como impresso ou o seu código.
Com --csv grava as linhas em CSV em vez de mostrá-las (SAÍDA "-": a saída padrão, e as
mensagens na saída de erros). Senhas como em r101 export.
)";

// A lot row's ID_LOTE_ABATE and its printed text, or no lot for the totals row.
struct ChosenLot {
    // Empty for the totals row, and passed on as it is, so that the query is not limited to a lot.
    std::optional<double> id;
    QString printed;
};

// Walks the lots from the first and stops at the first match, leaving the dataset on that row. The
// lots passed over are gathered for the error message.
ChosenLot chosenLot(dataaccess::ClientDataSet &lots, const QString &given)
{
    if (given.compare(QStringLiteral("TOTAL"), Qt::CaseInsensitive) == 0)
        return {std::nullopt, QStringLiteral("TOTAL")};
    bool isNumber = false;
    const int number = given.toInt(&isNumber);
    QStringList printed;
    for (lots.First(); !lots.Eof(); lots.Next()) {
        const QString lot = lots.FieldByName(QStringLiteral("LOTE")).AsString();
        // The text is compared first, then the number: "7" finds the lot printed as "07" because
        // both convert to 7. What is returned is the printed form, so messages show "07" whichever
        // was typed.
        if (lot == given || (isNumber && lot.toInt() == number))
            return {lots.FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsFloat(), lot};
        printed << lot;
    }
    throw base::Error(QStringLiteral("O lote %1 não está no relatório (lotes: %2)")
                                 .arg(given, printed.isEmpty() ? QStringLiteral("nenhum") : printed.join(QStringLiteral(", ")))
                                 );
}

// The shown heading row with the caption as printed (a longer one is cut as on the page)
// or with the code, when only one has it.
HeadingRow chosenHeading(const QList<HeadingRow> &rows, const QString &given)
{
    // A caption match returns at once, even when an earlier row matched by code; the code is
    // considered after the loop, when no caption fitted.
    QStringList captions, sameCode;
    const HeadingRow *byCode = nullptr;
    for (const HeadingRow &row : rows) {
        // A given title of 25 characters is compared by its first 20.
        if (row.caption == given.left(20))
            return row;
        if (row.sigla.compare(given, Qt::CaseInsensitive) == 0) {
            // Points into `rows`, so it is valid for this call; the row is returned as a copy.
            byCode = &row;
            sameCode << row.caption;
        }
        captions << row.caption;
    }
    // A code shared by two columns cannot tell which is meant, so it is refused with the captions
    // that can.
    if (sameCode.size() == 1)
        return *byCode;
    if (sameCode.size() > 1)
        throw base::Error(QStringLiteral("O código %1 é de mais de uma coluna (%2): use o título")
                                     .arg(given, sameCode.join(QStringLiteral(", ")))
                                     );
    throw base::Error(
        QStringLiteral("A coluna %1 não está no relatório (colunas: %2)").arg(given, captions.join(QStringLiteral(", "))));
}

// Two passes: the first finds the widest cell of each column, headings included, and the second
// pads to it. A row must not have more cells than there are headings, since the widths are sized
// by them.
void printTable(QTextStream &out, const QList<TraceRow> &rows)
{
    QList<QStringList> lines{TraceColumns()};
    for (const TraceRow &row : rows)
        lines << TraceCells(row);
    QList<qsizetype> widths(lines.first().size(), 0);
    for (const QStringList &line : lines)
        for (int i = 0; i < line.size(); ++i)
            widths[i] = std::max(widths[i], line[i].size());
    for (const QStringList &line : lines) {
        QString text;
        // In a column 4 wide, "07" is followed by 4 spaces: 2 to fill it and 2 as the gap. The
        // last column is aligned to the right and has no gap after it.
        for (int i = 0; i < line.size(); ++i)
            text += (i + 1 < line.size() ? line[i].leftJustified(widths[i] + 2) : line[i].rightJustified(widths[i]));
        out << text << "\n";
    }
}

}

int RunTraceCommand(const QStringList &args, QTextStream &out)
{
    CommandLine line(QStringLiteral("trace"), LoginOptionList() + RunOptionList()
                                                  + QList<QCommandLineOption>{ValueOption(QStringLiteral("lot"), QStringLiteral("LOTE")),
                                                                              ValueOption(QStringLiteral("heading"), QStringLiteral("TÍTULO")),
                                                                              ValueOption(QStringLiteral("csv"), QStringLiteral("SAÍDA"))});
    if (!line.parse(args)) {
        out << kHelp;
        return 0;
    }
    const LoginOptions login = LoginOptionsOf(line);
    const RunOptions options = RunOptionsOf(line);
    line.require({QStringLiteral("lot"), QStringLiteral("heading")});
    line.expectPositional(0, 0, QStringLiteral("--database BANCO --user NOME --lot LOTE --heading TÍTULO"));
    const QString lot = line.value(QStringLiteral("lot"));
    const QString heading = line.value(QStringLiteral("heading"));
    const QString csv = line.value(QStringLiteral("csv"));
    // Done before the logon, so an output that cannot be used is refused before the report is run.
    if (!csv.isEmpty())
        CheckCommandOutputs({csv}, login.database);

    // The constructor does the whole run; an error in the logon, the line or the report leaves
    // from here.
    CommandReportRun run(login, options);
    ResumoDesclassificacoes &report = run.report();
    const ChosenLot chosen = chosenLot(report.cds_Relatorio, lot);
    const HeadingRow row = chosenHeading(report.ShownHeadingRows(), heading);
    const QList<TraceRow> rows =
        Rastreabilidade(*report.Q_Totais.Connection(), report.Key(), chosen.id, row);
    QList<double> weights;
    for (const TraceRow &item : rows)
        weights << item.peso;

    QTextStream errors(stderr);
    // When the CSV goes to standard output, the messages go to standard error, or they would be
    // mixed into the CSV.
    QTextStream &messages = TakesStandardOutput({csv}) ? errors : out;
    messages << "Rastreabilidade: linha " << run.lineDescription() << ", " << options.date.toString(QStringLiteral("dd/MM/yyyy"))
             << ", lote " << chosen.printed << ", " << row.caption << "\n";
    if (csv.isEmpty()) {
        printTable(out, rows);
    } else {
        WriteCommandOutput(csv, TraceCsv(rows));
        messages << "CSV: " << csv << "\n";
    }
    messages << TraceSummary(weights) << "\n";
    return 0;
}
