/*
 * Fills a suite database with slaughter data, runs the report on it and reads single cells of the
 * result. The constructor loads the reference rows that lot(), carcass() and anomaly() refer to by
 * id; busyLot() and twoPagesOfLots() combine these into ready data sets. The rows are written
 * through the suite's admin, while the report has its own connection from connect(). Add the rows
 * first, then call run(), and only then count(), which uses the report that run() creates.
 */
#include "support/resumo_fixture.h"

#include <QtTest>

// lot() and carcass() both store this date at midnight, so it is the day to pass to run() for
// their rows.
const QDate ResumoFixture::kDay(2026, 12, 14);

ResumoFixture::ResumoFixture() : suite({1, 2})
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    suite.load(QStringLiteral(R"(
INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, SIF, CIDADE, UF) VALUES (1, '1234', 'Barretos', 'SP');
INSERT INTO KORVA_PEC.PARAMETROS (CODIGO_EMPRESA, DATA_EMISSAO_RELATORIO) VALUES (1, 1);
INSERT INTO KORVA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, TIPO_PROCESSO, SIF, LOCAL_PRODUCAO)
  VALUES (1, 1, 'Abate Bovinos', 1, 'M', NULL, NULL);
INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO) VALUES (1, 1, 1);
INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, PRIORIDADE) VALUES (1, 'UE', 'União Europeia', 1);
INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, PRIORIDADE) VALUES (2, 'CHN', 'China', 3);
INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, PRIORIDADE) VALUES (3, 'MI', 'Mercado Interno', 9);
INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, PRIORIDADE) VALUES (4, 'NHB', 'Não Habilitado', 20);
INSERT INTO KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE (PONTO_CONTROLE, DESCRICAO, ORDEM) VALUES ('PH', 'Pré-Habilitação', 0);
INSERT INTO KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE (PONTO_CONTROLE, DESCRICAO, ORDEM) VALUES ('P1', 'Cabeça', 1);
INSERT INTO KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE (PONTO_CONTROLE, DESCRICAO, ORDEM) VALUES ('P2', 'Fígado', 2);
INSERT INTO KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE (PONTO_CONTROLE, DESCRICAO, ORDEM) VALUES ('P3', 'Carcaça', 3);
INSERT INTO KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE (PONTO_CONTROLE, DESCRICAO, ORDEM) VALUES ('DIF', 'Inspeção Final', 4);
INSERT INTO KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE (PONTO_CONTROLE, DESCRICAO, ORDEM) VALUES ('P5', 'Toalete', 5);
INSERT INTO KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE (PONTO_CONTROLE, DESCRICAO, ORDEM) VALUES ('P6', 'Câmara', 6);
INSERT INTO KORVA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, GRAXARIA, CONDENACAO, MOTIVO_DESCLASSIFICACAO) VALUES (1, 0, 0, NULL);
INSERT INTO KORVA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, GRAXARIA, CONDENACAO, MOTIVO_DESCLASSIFICACAO) VALUES (3, 1, 1, 31);
INSERT INTO KORVA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, GRAXARIA, CONDENACAO, MOTIVO_DESCLASSIFICACAO) VALUES (4, 0, 1, 32);
INSERT INTO KORVA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, GRAXARIA, CONDENACAO, MOTIVO_DESCLASSIFICACAO) VALUES (5, 2, 1, 33);
INSERT INTO KORVA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, GRAXARIA, CONDENACAO, MOTIVO_DESCLASSIFICACAO) VALUES (6, 3, 1, 34);
)"));
}

ResumoFixture::~ResumoFixture() = default;

void ResumoFixture::sql(const QString &statement, const database::Binds &binds) { suite.admin().execute(statement, binds); }

void ResumoFixture::lot(int id, int sequence, int destination, const QList<int> &pens)
{
    sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ID_DESTINO_ABATE, SEQUENCIA, DATA) "
                       "VALUES (:id, 1, :d, :s, :dt)"),
        {{"id", id}, {"d", destination}, {"s", sequence}, {"dt", QDateTime(kDay, QTime(0, 0))}});
    for (int quantity : pens)
        sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE, QUANTIDADE) VALUES (:l, :q)"), {{"l", id}, {"q", quantity}});
}

// One row holds both halves: A in the plain columns, B in those ending in _B. The two
// typifications are ids of TIPIFICACAO_GADO, and `lot` is an id given to lot().
void ResumoFixture::carcass(int id, int lot, int typificationA, int typificationB, QVariant originA, QVariant originB)
{
    sql(QStringLiteral("INSERT INTO KORVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, CODIGO_EMPRESA, DATA_ABATE, "
                       "ID_TIPIFICACAO, ID_TIPIFICACAO_B, PROCEDENCIA_CAMARA, PROCEDENCIA_CAMARA_B) VALUES (:id, :l, 1, :d, :ta, :tb, :pa, :pb)"),
        {{"id", id}, {"l", lot}, {"d", QDateTime(kDay, QTime(0, 0))}, {"ta", typificationA}, {"tb", typificationB}, {"pa", originA}, {"pb", originB}});
}

// Stores one change of market for one half at one control point. Nothing is merged or checked
// here: the same call twice gives two rows, and equal `from` and `to` give a record without a
// change. busyLot() uses both cases.
void ResumoFixture::anomaly(int carcass, const QString &half, const QString &point, int from, int to, QVariant reason)
{
    sql(QStringLiteral("INSERT INTO KORVA_PEC.HISTORICO_ANOMALIA (ID_REGISTRO_ABATE, BANDA, PONTO_CONTROLE, ID_HABILITACAO_ANTERIOR, "
                       "ID_HABILITACAO_ATUAL, MOTIVO_DESCLASSIFICACAO) VALUES (:r, :b, :p, :f, :t, :m)"),
        {{"r", carcass}, {"b", half}, {"p", point}, {"f", from}, {"t", to}, {"m", reason}});
}

// Runs `rows` in one transaction, so a data set is stored whole or not at all. It does not nest:
// busyLot() and twoPagesOfLots() already call it and should not be called from within `rows`.
void ResumoFixture::batch(const std::function<void()> &rows)
{
    suite.admin().begin();
    try {
        rows();
        suite.admin().commit();
    } catch (...) {
        suite.admin().rollback();
        // Passed on after the rollback so that the test sees the error instead of running on an
        // empty data set.
        throw;
    }
}

// The pens hold 3 + 8 = 11 animals, matching carcasses 101 to 111. Each carcass stands for one
// case, so changing one shifts the figures of the whole lot.
void ResumoFixture::busyLot()
{
    batch([this] {
        lot(1, 1, UE, {3, 8});
        carcass(101, 1);                   // nothing happened to it
        carcass(102, 1);                   // both halves off at Cabeça, half A twice
        anomaly(102, "A", "P1", UE, MI);
        // Counting records gives 2 for this half, counting halves gives 1.
        anomaly(102, "A", "P1", UE, MI);
        anomaly(102, "B", "P1", UE, NHB);
        carcass(103, 1);                   // half A off at Toalete (order 5)
        anomaly(103, "A", "P5", UE, MI);
        carcass(104, 1);                   // a record that kept the lot's market
        anomaly(104, "A", "P2", UE, UE);
        // Typifications 3 to 6 go with reasons 31 to 34 in the reference rows, and the DIF records
        // below use the same pairs, as here 3 with 31.
        carcass(105, 1, 3, 3);             // condemned to rendering at DIF, both halves
        anomaly(105, "A", "DIF", UE, NHB, 31);
        carcass(106, 1, 1, 4);             // half B not seized at DIF
        anomaly(106, "B", "DIF", UE, NHB, 32);
        carcass(107, 1, 5, 1);             // sequestered at DIF after Carcaça took it off
        // P3 has order 3 and DIF order 4, so this half has already left the lot's market when it
        // reaches DIF.
        anomaly(107, "A", "P3", UE, MI);
        anomaly(107, "A", "DIF", UE, NHB, 33);
        carcass(108, 1, 6, 6);             // salted at DIF, both halves
        anomaly(108, "B", "DIF", UE, NHB, 34);
        carcass(109, 1, 1, 1, CHN);        // half A from a CHN chamber
        carcass(110, 1, 1, 1, MI, MI);     // both halves from MI
        carcass(111, 1, 5, 5);             // sequestered, but DIF kept the lot's market
        // Same typification and reason as half A of 107, but with UE on both sides the record
        // changes no market.
        anomaly(111, "A", "DIF", UE, UE, 33);
    });
}

// Makes 31 lots: the first with two animals and the only carcass, then thirty of one animal each
// that have no carcass.
void ResumoFixture::twoPagesOfLots()
{
    batch([this] {
        lot(1, 1, UE, {2});
        carcass(1, 1, 1, 1, MI);
        // The number serves as both id and sequence, which keeps both unique and in the same
        // order.
        for (int n = 2; n <= 31; ++n)
            lot(n, n, CHN, {1});
    });
}

// Sets up the session on the first call; later calls return the same connection with its
// parameters untouched. The connection belongs to module_, so the reference must not outlive the
// fixture.
dataaccess::Connection &ResumoFixture::connect()
{
    if (!module_) {
        module_ = std::make_unique<TGlobal_Library>();
        dataaccess::ConnectionParams &params = module_->DBXConnection.Params();
        params.SetValue("Database", ServerNameOf(suite.path()));
        params.SetValue("User_Name", SuiteFixture::kUser);
        params.SetValue("Password", SuiteFixture::kPassword);
        params.SetValue("DEFAULT COMPANY", "1");
    }
    return module_->DBXConnection;
}

// The report is created once and run again on each call. The reference returned is the same every
// time, so read the figures of one day before running another.
ResumoDesclassificacoes &ResumoFixture::run(const QDate &day)
{
    if (!report_) {
        connect();
        report_ = std::make_unique<ResumoDesclassificacoes>(module_->DBXConnection);
        report_->OpenLinhaProducao();
    }
    // Needs the line list that OpenLinhaProducao() opened, and moves it to the line the
    // constructor inserted.
    report_->cds_LinhaProducao.Locate("id_linha_producao", 1);
    report_->Run({1, day});
    return *report_;
}

// Finds the cell for a lot and a column heading. The heading's position, counted from 1, gives the
// field name: the third caption is read from COLUNA3. Returns -1 when no heading has the caption
// and -2 when the lot is not in the report, so a failed check tells which was missing. Both
// datasets are left on the rows found.
double ResumoFixture::count(const QString &lot, const QString &caption)
{
    dataaccess::Query &headings = report_->Q_SiglasCabecalho;
    int n = 1;
    for (headings.First(); !headings.Eof() && headings.FieldByName("CABECALHO").AsString() != caption; headings.Next())
        ++n;
    // Tested before the lot is looked up, since n is then one past the last heading and names no
    // column of the report's.
    if (headings.Eof())
        return -1;
    if (!report_->cds_Relatorio.Locate("LOTE", lot))
        return -2;
    return report_->cds_Relatorio.FieldByName(QStringLiteral("COLUNA%1").arg(n)).AsFloat();
}
