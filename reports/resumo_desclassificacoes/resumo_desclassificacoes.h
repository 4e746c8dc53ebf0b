#pragma once

#include "dataaccess/client_dataset.h"
#include "reportengine/dataset_pipeline.h"
#include "resumo_desclassificacoes/heading_row.h"
#include "dataaccess/query.h"
#include "reportengine/report.h"

#include <QDate>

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
    // Every count of the run's day, lot by heading row, read by CalculaQuantidades.
    dataaccess::Query Q_Totais;

    dataaccess::Query qLegendaHabilitacao;
    dataaccess::DataSetProvider dspLegendaHabilitacao{&qLegendaHabilitacao};
    dataaccess::ClientDataSet cdsLegendaHabilitacao{QStringLiteral("cdsLegendaHabilitacao")};
    reportengine::DataSetPipeline ppBDEPipeline3{cdsLegendaHabilitacao, QStringLiteral("BDEPipeline3")};

    reportengine::Report ppRelatorio{QStringLiteral("ppRelatorio")};

    bool ImprimiDataEmissao = false;

    // Loads the production-line list.
    void OpenLinhaProducao();

    // The data steps of one run for the line (its key value; the line list must stand on
    // its row) and the slaughter date: lot rows, issue-date flag, column plan, counts.
    void Run(double idLinhaProducao, const QDate &dataAbate);
    // The steps of Run, each for the line and date of the last run.
    void LoadLots();
    void ReadIssueDateFlag();
    void MontaColunas();
    void CalculaQuantidades();

    void ppRelatorioBeforePrint();
    void ppHeaderBand1BeforePrint();
    void ppSummaryBand1BeforePrint();

    // The heading rows of the last run that have a column on the page, slot 1 first.
    QList<HeadingRow> ShownHeadingRows();

    // The line and date of the last run.
    double SelectedLine() const { return line_; }
    QDate SlaughterDate() const { return date_; }

private:
    dataaccess::Connection &connection_;
    double line_ = 0;
    QDate date_;
};
