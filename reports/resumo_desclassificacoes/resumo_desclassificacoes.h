#pragma once

#include "dataaccess/client_dataset.h"
#include "reportengine/dataset_pipeline.h"
#include "resumo_desclassificacoes/heading_row.h"
#include "dataaccess/query.h"
#include "reportengine/report.h"

#include "resumo_desclassificacoes/run_key.h"

#include <optional>

// The disqualification summary R101: its data components, the report ppRelatorio and the
// run that fills them, all on the connection it is given. The report window owns one;
// `r101 export` uses one without a window.
class ResumoDesclassificacoes {
public:
    explicit ResumoDesclassificacoes(dataaccess::Connection &connection);
    ResumoDesclassificacoes(const ResumoDesclassificacoes &) = delete;
    ResumoDesclassificacoes &operator=(const ResumoDesclassificacoes &) = delete;

    dataaccess::Query Q_LinhaProducao;
    dataaccess::DataSetProvider dsp_LinhaProducao{&Q_LinhaProducao};
    dataaccess::ClientDataSet cds_LinhaProducao{QStringLiteral("cds_LinhaProducao")};

    dataaccess::Query Q_Relatorio;
    dataaccess::DataSetProvider dsp_Relatorio{&Q_Relatorio};
    dataaccess::ClientDataSet cds_Relatorio{QStringLiteral("cds_Relatorio")};
    reportengine::DataSetPipeline ppBDEPipeline1{cds_Relatorio, QStringLiteral("BDEPipeline1")};

    dataaccess::Query Q_SiglasCabecalho;
    // The classified carcass halves and anomaly records of some of the run's lots, which
    // their counts are made of.
    dataaccess::Query Q_Totais;

    dataaccess::Query qLegendaHabilitacao;
    dataaccess::DataSetProvider dspLegendaHabilitacao{&qLegendaHabilitacao};
    dataaccess::ClientDataSet cdsLegendaHabilitacao{QStringLiteral("cdsLegendaHabilitacao")};
    reportengine::DataSetPipeline ppBDEPipeline3{cdsLegendaHabilitacao, QStringLiteral("BDEPipeline3")};

    reportengine::Report ppRelatorio{QStringLiteral("ppRelatorio")};

    bool ImprimiDataEmissao = false;

    // Loads the production-line list.
    void OpenLinhaProducao();

    // The data steps of one run: the current session's right to the line's company, then
    // lot rows, issue-date flag, column plan, counts. A line of a company the session's
    // user may not work for is refused before anything is read.
    void Run(const RunKey &key);
    // Every step of Run but the counts: ppRelatorio counts its lots as it reaches them, so its
    // first page needs the counts of its own lots only.
    void Prepare(const RunKey &key);
    // Throws unless the current session's user may work for the company of the last run's
    // line: a window outlives the login it was opened under.
    void CheckRights();
    // The steps of Run, each for the line and date of the last run.
    void LoadLots();
    void ReadIssueDateFlag();
    void MontaColunas();
    // Counts every lot.
    void CalculaQuantidades();
    // Counts the first `lots` lots, those not yet counted, keeping the current lot.
    void CountLotsUpTo(int lots);

    void ppRelatorioBeforePrint();
    void ppHeaderBand1BeforePrint();
    void ppSummaryBand1BeforePrint();

    // The heading rows of the last run that have a column on the page, slot 1 first.
    QList<HeadingRow> ShownHeadingRows();

    // The line and date of the last run.
    const RunKey &Key() const { return key_; }
    // The company of the last run's line and the line as the report names it ("1 - Abate");
    // 0 and empty for a line that does not exist.
    double Company() const { return company_; }
    const QString &LineName() const { return lineName_; }

private:
    void countNextLots();

    dataaccess::Connection &connection_;
    RunKey key_;
    double company_ = 0; // of the last run's line
    QString lineName_;
    std::optional<double> logoCompany_; // whose logo ppImage1 holds; none before the first read
    int countedLots_ = 0; // the lots counted since they were loaded, from the first on
};
