/*
 * Wires the queries, client datasets and report together and runs the data steps for one line and
 * date. Prepare stores the key and loads what the pages need; the counts follow either at once,
 * through Run, or while the report moves from lot to lot. The later steps and the print handlers
 * read key_ and company_, so Prepare comes before them. The logo and the legend are read only when
 * the report prints.
 */
#include "resumo_desclassificacoes/resumo_desclassificacoes.h"

#include "session/format_settings.h"
#include "resumo_desclassificacoes/resumo_layout.h"
#include "resumo_desclassificacoes/resumo_statements.h"
#include "session/shared_lookups.h"
#include "base/error.h"

using dataaccess::Query;

// The handlers set below capture this, so the object must stay where it is for as long as
// ppRelatorio can print. The connection is kept by reference and must outlive it.
ResumoDesclassificacoes::ResumoDesclassificacoes(dataaccess::Connection &connection) : connection_(connection)
{
    const auto setUp = [&connection](Query &query, const QString &name, const QString &sql) {
        query.Name = name;
        query.SetConnection(&connection);
        query.SetSQL(sql);
    };
    setUp(Q_LinhaProducao, QStringLiteral("Q_LinhaProducao"), ResumoStatements::LinhaProducao());
    setUp(Q_Relatorio, QStringLiteral("Q_Relatorio"), ResumoStatements::Relatorio());
    setUp(Q_SiglasCabecalho, QStringLiteral("Q_SiglasCabecalho"), ResumoStatements::SiglasCabecalho());
    // This query and Q_SiglasCabecalho have no provider or client dataset: the counting code walks
    // them directly.
    setUp(Q_Totais, QStringLiteral("Q_Totais"), ResumoStatements::MetadesDosLotes());
    setUp(qLegendaHabilitacao, QStringLiteral("qLegendaHabilitacao"), ResumoStatements::LegendaHabilitacao());
    dsp_LinhaProducao.DataSet = &Q_LinhaProducao;
    dsp_Relatorio.UpdateMode = dataaccess::upWhereKeyOnly;
    cds_LinhaProducao.Provider = &dsp_LinhaProducao;
    cds_Relatorio.Provider = &dsp_Relatorio;
    cdsLegendaHabilitacao.Provider = &dspLegendaHabilitacao;

    BuildResumoLayout(ppRelatorio, ppBDEPipeline1, ppBDEPipeline3, FormatSettings::ShortDateFormat());
    ppRelatorio.BeforePrint = [this](reportengine::Report &) { ppRelatorioBeforePrint(); };
    ppRelatorio.HeaderBand->BeforePrint = [this](reportengine::Band &) { ppHeaderBand1BeforePrint(); };
    ppRelatorio.SummaryBand->BeforePrint = [this](reportengine::Band &) { ppSummaryBand1BeforePrint(); };
    // Reaching lot n counts the lots up to n at least. After Run they are all counted, and the
    // call returns at once.
    ppBDEPipeline1.OnRecordPositionChange = [this] { CountLotsUpTo(cds_Relatorio.RecNo()); };
}

void ResumoDesclassificacoes::OpenLinhaProducao() { cds_LinhaProducao.Open(); }

void ResumoDesclassificacoes::Run(const RunKey &key)
{
    // Prepare must come first, as the counts are written into the lot rows it opens.
    Prepare(key);
    CalculaQuantidades();
}

void ResumoDesclassificacoes::Prepare(const RunKey &key)
{
    key_ = key;
    // Cleared before the check, because CheckRights sets neither for a line that does not exist
    // and would leave those of the previous run.
    company_ = 0;
    lineName_.clear();
    // The check comes before the loading steps, so a refusal throws before the new run's lots are
    // read.
    CheckRights();
    LoadLots();
    ReadIssueDateFlag();
    MontaColunas();
}

void ResumoDesclassificacoes::CheckRights()
{
    Query line(&connection_, QStringLiteral("Q_EmpresaDaLinha"));
    line.SetSQL(ResumoStatements::EmpresaDaLinha());
    line.ParamByName(QStringLiteral("ID_LINHA_PRODUCAO")).SetAsFloat(key_.line);
    line.Open();
    // A line that does not exist has no rows to show, and none to keep from anyone.
    if (line.IsEmpty())
        return;
    // Both members are set only after this test, so a refused line does not supply its company or
    // name.
    if (line.FieldByName(QStringLiteral("PERMITIDA")).AsFloat() != 1)
        throw base::Error(QStringLiteral("A linha de produção %1 é de uma empresa em que o usuário %2 não pode trabalhar")
                              .arg(key_.line)
                              .arg(line.FieldByName(QStringLiteral("USUARIO")).AsString()));
    company_ = line.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat();
    lineName_ = line.FieldByName(QStringLiteral("LINHA_PRODUCAO")).AsString();
}

void ResumoDesclassificacoes::LoadLots()
{
    cds_Relatorio.Close();
    // The mark belongs to the rows just closed. If it stayed at 12 and 8 lots were loaded,
    // CountLotsUpTo would take them as counted and leave their columns unfilled.
    countedLots_ = 0;
    BindRunKey(Q_Relatorio, key_);
    cds_Relatorio.Open();
}

void ResumoDesclassificacoes::ReadIssueDateFlag()
{
    Query flag(&connection_, QStringLiteral("Q_DataEmissao"));
    flag.SetSQL(ResumoStatements::DataEmissao());
    flag.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(company_);
    flag.Open();
    // No row for the company means no issue date; testing that first keeps the field from being
    // read without a record.
    ImprimiDataEmissao = !flag.IsEmpty() && flag.FieldByName(QStringLiteral("DATA_EMISSAO_RELATORIO")).AsFloat() == 1;
}

QList<HeadingRow> ResumoDesclassificacoes::ShownHeadingRows()
{
    QList<HeadingRow> rows;
    // Before the headings have been opened there is nothing to show, and the list is empty.
    if (!Q_SiglasCabecalho.Active())
        return rows;
    // Moves the query's own cursor and leaves it at the end, so a caller must not be walking
    // Q_SiglasCabecalho itself. Heading rows after the 18th are read but left out.
    for (Q_SiglasCabecalho.First(); !Q_SiglasCabecalho.Eof(); Q_SiglasCabecalho.Next())
        if (rows.size() < 18)
            rows << HeadingRow{Q_SiglasCabecalho.FieldByName(QStringLiteral("CABECALHO")).AsString(),
                           Q_SiglasCabecalho.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                           Q_SiglasCabecalho.FieldByName(QStringLiteral("SIGLA")).AsString(),
                           Q_SiglasCabecalho.FieldByName(QStringLiteral("TIPO_GRUPO")).AsString(),
                           Q_SiglasCabecalho.FieldByName(QStringLiteral("CONDENACAO")).AsFloat(),
                           Q_SiglasCabecalho.FieldByName(QStringLiteral("NAO_APREENDIDAS")).AsFloat()};
    return rows;
}

void ResumoDesclassificacoes::ppRelatorioBeforePrint()
{
    auto *image = dynamic_cast<reportengine::Image *>(ppRelatorio.FindElement(QStringLiteral("ppImage1")));
    // Read once per window, and again for a line of another company than the picture's.
    if (!image || !image->Visible || logoCompany_ == company_)
        return;
    // Company 0, of a line that does not exist, is remembered like any other, since "none read
    // yet" is the empty optional. A hidden image returns above without being marked, so its logo
    // is still read once it is visible.
    logoCompany_ = company_;
    image->Picture = GetLogotipoEmpresa(connection_, company_); // never fails: no logo is an empty image
}

void ResumoDesclassificacoes::ppHeaderBand1BeforePrint()
{
    // Set at each header, so the flag read by the latest Prepare takes effect without rebuilding
    // the layout. An element the layout lacks is skipped.
    for (const char *name : {"ppSystemVariable1", "ppLabel3"})
        if (reportengine::Element *element = ppRelatorio.FindElement(QLatin1String(name)))
            element->Visible = ImprimiDataEmissao;
}

void ResumoDesclassificacoes::ppSummaryBand1BeforePrint()
{
    // Closed and bound again at each summary, so the legend follows the key of the last run and
    // not that of an earlier printing.
    cdsLegendaHabilitacao.Close();
    BindRunKey(qLegendaHabilitacao, key_);
    cdsLegendaHabilitacao.Open();
}
