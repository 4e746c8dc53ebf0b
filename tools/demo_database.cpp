/*
 * Fills a new suite database with invented slaughter data. CreateDemoDatabase works on a temporary
 * file and renames it at the end; fillDemoDatabase writes the reference rows and then the days,
 * oldest first, in one transaction. Within DemoWriter control goes from day to lot to carcass to
 * anomaly, and the lower levels refer to ids handed out above them. All the levels draw from one
 * random sequence, so the order and number of draws decide the data: an added or removed draw
 * changes what follows it.
 */
#include "tools/demo_database.h"

#include "base/error.h"
#include "suitedb/admin.h"
#include "tools/demo_bitmap.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

// splitmix64: the same sequence on every platform and library version.
class Random {
public:
    explicit Random(quint64 seed) : state_(seed) {}
    quint64 next()
    {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Both ends are included: between(1, 3) takes next() % 3, which is 0 to 2, and adds 1. `high`
    // must not be below `low`; high == low - 1 would divide by zero.
    int between(int low, int high) { return low + static_cast<int>(next() % static_cast<quint64>(high - low + 1)); }
    // Uses up one draw whatever the percentage; 0 is never true and 100 always is.
    bool chance(int percent) { return between(1, 100) <= percent; }
    // The list must not be empty, as between(0, -1) would divide by zero. The result refers into
    // the list, so a temporary list lasts only to the end of the statement that picks from it.
    template <typename T>
    const T &pick(const QList<T> &list) { return list[between(0, static_cast<int>(list.size()) - 1)]; }

private:
    quint64 state_;
};

// The values are stored as ID_DESTINO_ABATE, in the market rows and in the lots, carcasses and
// anomalies that point to them, so renumbering changes the data.
enum Market { UE = 1, LST, CHN, EUA, CHL, ARA, MI, NHB };

struct Line {
    int id;
    int company;
    // Both limits of the daily number of lots are included.
    int minLots;
    int maxLots;
};

// Lines that slaughter every day; line 3 is inactive and line 4 is not a slaughter line.
const QList<Line> kSlaughterLines{{1, 1, 40, 60}, {2, 1, 20, 35}, {5, 2, 20, 30}, {6, 3, 20, 25}};

// Lot destinations, weighted by repetition.
const QList<int> kDestinations{UE, UE, UE, UE, UE, LST, LST, LST, CHN, CHN, CHN, CHN, EUA, EUA, CHL, ARA, MI, MI, MI, MI};

// Control points that take carcasses off a market, weighted; DIF condemns instead.
const QList<QString> kAnomalyPoints{"LCB", "LCB", "LFG", "LFG", "LFG", "LCR", "LCR", "TOA", "TOA", "CAM", "PH"};

// A pair must match a row of the typifications in referenceData(), id and reason alike, since
// carcass() stores the one and the anomaly row the other.
struct Condemnation {
    int typification;
    int reason;
};
// Weighted by repetition: 4 comes up three times in seven, 3 twice, 5 and 6 once each.
const QList<Condemnation> kCondemnations{{3, 31}, {3, 31}, {4, 32}, {4, 32}, {4, 32}, {5, 33}, {6, 34}};

// Writes the rows through an Admin it does not own, which must outlive it. referenceData() comes
// first, because the rows of day() refer to its companies, lines, markets and typifications.
class DemoWriter {
public:
    DemoWriter(suitedb::Admin &admin, const DemoOptions &options) : admin_(admin), random_(options.seed), lineOneLots_(options.lineOneLots) {}

    void referenceData();
    void day(const QDate &date);
    DemoSummary summary;

private:
    void insert(const QString &sql, const database::Binds &binds) { admin_.execute(sql, binds); }
    void lot(const Line &line, const QDate &date, int sequence, int order);
    void carcass(int lot, int company, int destination, const QDate &date, int sequence);
    void anomaly(qint64 carcass, const QString &half, const QString &point, int from, int to, int reason);
    // A lot for MI can only fall to NHB, and takes no draw for it; another destination falls to MI
    // 70 times in 100, else to NHB.
    int lesserMarket(int destination) { return destination == MI ? NHB : (random_.chance(70) ? MI : NHB); }

    suitedb::Admin &admin_;
    Random random_;
    int lineOneLots_;
    // The three counters run on across lines and days, so an id is never used twice in a run.
    int nextOrder_ = 1;
    int nextLot_ = 1;
    qint64 nextCarcass_ = 1;
};

void DemoWriter::referenceData()
{
    // The three companies cover three states of LOGOTIPO: a bitmap behind the graphic header, a
    // bare bitmap, and null.
    const QByteArray logo1 = WithGraphicHeader(DemoLogoBitmap(QColor(255, 255, 255), QColor(150, 20, 30)));
    const QByteArray logo2 = DemoLogoBitmap(QColor(240, 245, 255), QColor(20, 60, 140));
    const QString company = QStringLiteral("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF, CIDADE, UF, LOGOTIPO) "
                                           "VALUES (:c, :n, :s, :ci, :uf, :logo)");
    insert(company, {{"c", 1}, {"n", "Frigorífico Korva Ltda"}, {"s", "1234"}, {"ci", "Barretos"}, {"uf", "SP"}, {"logo", logo1}});
    insert(company, {{"c", 2}, {"n", "Korva Carnes do Centro-Oeste S.A."}, {"s", "4567"}, {"ci", "Campo Grande"}, {"uf", "MS"}, {"logo", logo2}});
    insert(company, {{"c", 3}, {"n", "Korva Nordeste Alimentos"}, {"s", "2890"}, {"ci", "Imperatriz"}, {"uf", "MA"}, {"logo", QVariant()}});

    // Companies 1 and 2 get opposite settings, and company 3 gets no row at all.
    insert("INSERT INTO KORVA_PEC.PARAMETROS (CODIGO_EMPRESA, DATA_EMISSAO_RELATORIO) VALUES (1, 1)", {});
    insert("INSERT INTO KORVA_PEC.PARAMETROS (CODIGO_EMPRESA, DATA_EMISSAO_RELATORIO) VALUES (2, 0)", {});

    const QString line = QStringLiteral("INSERT INTO KORVA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, "
                                        "TIPO_PROCESSO, SIF, LOCAL_PRODUCAO) VALUES (:id, :c, :d, :a, :t, :s, :l)");
    insert(line, {{"id", 1}, {"c", 1}, {"d", "Abate Bovinos - Linha 1"}, {"a", 1}, {"t", "M"}, {"s", "1234"}, {"l", "Barretos-SP"}});
    insert(line, {{"id", 2}, {"c", 1}, {"d", "Abate Bovinos - Linha 2"}, {"a", 1}, {"t", "M"}, {"s", QVariant()}, {"l", "Unidade Colina"}});
    insert(line, {{"id", 3}, {"c", 1}, {"d", "Abate Bovinos - Linha Antiga"}, {"a", 0}, {"t", "M"}, {"s", QVariant()}, {"l", QVariant()}});
    insert(line, {{"id", 4}, {"c", 1}, {"d", "Desossa"}, {"a", 1}, {"t", "D"}, {"s", "1234"}, {"l", "Barretos-SP"}});
    insert(line, {{"id", 5}, {"c", 2}, {"d", "Abate Bovinos"}, {"a", 1}, {"t", "M"}, {"s", QVariant()}, {"l", QVariant()}});
    insert(line, {{"id", 6}, {"c", 3}, {"d", "Abate Bovinos"}, {"a", 1}, {"t", "M"}, {"s", QVariant()}, {"l", QVariant()}});

    const QString market = QStringLiteral("INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, PRIORIDADE) "
                                          "VALUES (:id, :s, :d, :p)");
    const QList<std::tuple<int, QString, QString, int>> markets{
        {UE, "UE", "União Europeia", 1},     {LST, "LST", "Lista Trace", 2},   {CHN, "CHN", "China", 3},
        {EUA, "EUA", "Estados Unidos", 4},   {CHL, "CHL", "Chile", 5},         {ARA, "ARA", "Países Árabes", 6},
        {MI, "MI", "Mercado Interno", 9},    {NHB, "NHB", "Não Habilitado", 20}};
    for (const auto &[id, code, name, priority] : markets)
        insert(market, {{"id", id}, {"s", code}, {"d", name}, {"p", priority}});

    const QString point = QStringLiteral("INSERT INTO KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE (PONTO_CONTROLE, DESCRICAO, ORDEM) "
                                         "VALUES (:p, :d, :o)");
    // The last number is the order of the points: PH, LCB, LFG and LCR come before DIF, TOA and
    // CAM after it. carcass() relies on this split when it decides on an earlier loss.
    const QList<std::tuple<QString, QString, int>> points{
        {"PH", "Pré-Habilitação", 0}, {"LCB", "Cabeça", 1},        {"LFG", "Fígado", 2}, {"LCR", "Carcaça", 3},
        {"DIF", "Departamento de Inspeção Final", 4}, {"TOA", "Toalete Final", 5}, {"CAM", "Câmara", 6}};
    for (const auto &[code, name, order] : points)
        insert(point, {{"p", code}, {"d", name}, {"o", order}});

    const QString typification = QStringLiteral("INSERT INTO KORVA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO, GRAXARIA, "
                                                "CONDENACAO, MOTIVO_DESCLASSIFICACAO) VALUES (:id, :d, :g, :c, :m)");
    // The fields are id, name, GRAXARIA, CONDENACAO and reason. carcass() uses 1 and 2 by number
    // and 3 to 6 through kCondemnations, so these ids cannot be changed here alone.
    const QList<std::tuple<int, QString, int, int, QVariant>> classes{
        {1, "Normal", 0, 0, QVariant()},           {2, "Desclassificada", 0, 0, 21},
        {3, "Condenada - Graxaria", 1, 1, 31},     {4, "Condenada - Não Apreendida", 0, 1, 32},
        {5, "Sequestro - Conserva", 2, 1, 33},     {6, "Sequestro - Salga", 3, 1, 34},
        {7, "Aproveitamento Graxaria", 1, 0, 35}};
    for (const auto &[id, name, rendering, condemned, reason] : classes)
        insert(typification, {{"id", id}, {"d", name}, {"g", rendering}, {"c", condemned}, {"m", reason}});
}

void DemoWriter::day(const QDate &date)
{
    for (const Line &line : kSlaughterLines) {
        // Drawn also when overridden, so the other lines keep the data of the same seed.
        const int usual = random_.between(line.minLots, line.maxLots);
        const int lots = line.id == 1 && lineOneLots_ > 0 ? lineOneLots_ : usual;
        // Only a higher count replaces the day, so the earliest wins a tie: 50, 58, 58 gives the
        // second day. With a fixed number of lots, the first day stays the busiest.
        if (line.id == 1 && lots > summary.busiestDayLots) {
            summary.busiestDayLots = lots;
            summary.busiestDay = date;
        }
        // Zero means no order yet, so the first lot of a line each day opens a new one and orders
        // never span lines or days.
        int order = 0;
        for (int sequence = 1; sequence <= lots; ++sequence) {
            // A purchase order brings the cattle of three to six lots.
            if (order == 0 || random_.chance(25)) {
                // Each later lot has one chance in four of opening an order, which makes four lots
                // the long-run average; a single lot is possible too.
                order = nextOrder_++;
                insert("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, DATA_COMPRA) "
                       "VALUES (:id, :c, :l, :d)",
                       {{"id", order}, {"c", line.company}, {"l", line.id}, {"d", QDateTime(date.addDays(-7), QTime(0, 0))}});
            }
            lot(line, date, sequence, order);
        }
    }
    ++summary.days;
}

void DemoWriter::lot(const Line &line, const QDate &date, int sequence, int order)
{
    const int id = nextLot_++;
    const int destination = random_.pick(kDestinations);
    insert("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ID_DESTINO_ABATE, SEQUENCIA, DATA) "
           "VALUES (:id, :o, :d, :s, :dt)",
           {{"id", id}, {"o", order}, {"d", destination}, {"s", sequence}, {"dt", QDateTime(date, QTime(0, 0))}});
    // One to three pens of 6 to 22 head give 6 to 66 animals. The pen rows keep this full number
    // even when one animal fewer is slaughtered below.
    int received = 0;
    const int pens = random_.between(1, 3);
    for (int pen = 1; pen <= pens; ++pen) {
        const int quantity = random_.between(6, 22);
        received += quantity;
        insert("INSERT INTO KORVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE, CURRAL, QUANTIDADE) VALUES (:l, :c, :q)",
               {{"l", id}, {"c", random_.between(1, 40)}, {"q", quantity}});
    }
    // Now and then an animal arrives dead and is not slaughtered.
    const int slaughtered = received - (random_.chance(10) ? 1 : 0);
    // SEQUENCIA of the carcasses starts again at 1 in each lot, while their ids run on.
    for (int n = 1; n <= slaughtered; ++n)
        carcass(id, line.company, destination, date, n);
    ++summary.lots;
}

// Draws the fate of one carcass, writing its anomaly rows on the way and the carcass itself at the
// end, when the typification of both halves is settled.
void DemoWriter::carcass(int lot, int company, int destination, const QDate &date, int sequence)
{
    const qint64 id = nextCarcass_++;
    // Left null when the chamber records no other market. In 12 of 100 carcasses half A gets a
    // lesser market, and half B the same one or null; in 6 of 100 of the rest only B gets one,
    // drawn from all lot destinations.
    QVariant originA, originB;
    if (random_.chance(12)) {
        originA = lesserMarket(destination);
        originB = random_.chance(70) ? originA : QVariant();
    } else if (random_.chance(6)) {
        originB = random_.pick(kDestinations);
    }
    int typificationA = random_.chance(4) ? 2 : 1, typificationB = typificationA;

    bool earlierLoss = false;
    if (random_.chance(14)) {
        const QString point = random_.pick(kAnomalyPoints);
        const QString halves = random_.pick(QList<QString>{"A", "B", "AB", "AB"});
        // In 5 of 100 cases the market stays the same, which gives an anomaly row that takes
        // nothing away.
        const int to = random_.chance(5) ? destination : lesserMarket(destination);
        // True only when a market was really lost at a point ordered before DIF; it raises the
        // chance of condemnation below from 4 to 30 in 100.
        earlierLoss = to != destination && (point == u"PH" || point == u"LCB" || point == u"LFG" || point == u"LCR");
        for (QChar half : halves) {
            anomaly(id, half, point, destination, to, 21);
            if (random_.chance(10))
                anomaly(id, half, point, destination, to, 21); // recorded twice at the same point
        }
    }
    if (random_.chance(earlierLoss ? 30 : 4)) {
        const Condemnation &c = random_.pick(kCondemnations);
        const bool both = random_.chance(60);
        // The second draw happens only when `both` is false. The outcome is both halves in 60 of
        // 100 cases, A alone in 20 and B alone in 20, so at least one half is always condemned.
        const bool halfA = both || random_.chance(50);
        if (halfA)
            typificationA = c.typification;
        if (both || !halfA)
            typificationB = c.typification;
        // A few condemned halves keep their market in the anomaly row, though their typification
        // says condemned.
        const int to = random_.chance(4) ? destination : NHB;
        if (halfA)
            anomaly(id, "A", "DIF", destination, to, c.reason);
        if (both || !halfA)
            anomaly(id, "B", "DIF", destination, to, c.reason);
    }
    insert("INSERT INTO KORVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, CODIGO_EMPRESA, DATA_ABATE, SEQUENCIA, "
           "ID_TIPIFICACAO, ID_TIPIFICACAO_B, PROCEDENCIA_CAMARA, PROCEDENCIA_CAMARA_B) "
           "VALUES (:id, :l, :c, :d, :s, :ta, :tb, :pa, :pb)",
           {{"id", id}, {"l", lot}, {"c", company}, {"d", QDateTime(date, QTime(0, 0))}, {"s", sequence},
            {"ta", typificationA}, {"tb", typificationB}, {"pa", originA}, {"pb", originB}});
    ++summary.carcasses;
}

// `from` and `to` are Market values, and equal ones record an anomaly without a change of market.
void DemoWriter::anomaly(qint64 carcass, const QString &half, const QString &point, int from, int to, int reason)
{
    insert("INSERT INTO KORVA_PEC.HISTORICO_ANOMALIA (ID_REGISTRO_ABATE, BANDA, PONTO_CONTROLE, ID_HABILITACAO_ANTERIOR, "
           "ID_HABILITACAO_ATUAL, MOTIVO_DESCLASSIFICACAO) VALUES (:r, :b, :p, :f, :t, :m)",
           {{"r", carcass}, {"b", half}, {"p", point}, {"f", from}, {"t", to}, {"m", reason}});
}

}

namespace {

// Either all the rows are committed or none: an exception from the writer or from `progress` rolls
// back and goes on to the caller. The Admin object is gone when this returns, before the caller
// renames the file.
DemoSummary fillDemoDatabase(const QString &path, const QString &rolePassword, const DemoOptions &options, const DemoProgress &progress)
{
    suitedb::Admin admin = suitedb::Admin::create(path, rolePassword);
    DemoWriter writer(admin, options);
    admin.begin();
    try {
        writer.referenceData();
        // Read once, so a run that passes midnight still writes consecutive days.
        const QDate today = QDate::currentDate();
        // With days = 5, d runs from 4 to 0: the first day is four days ago, the last is today,
        // and progress reports 1 to 5. Zero days leaves the reference data alone.
        for (int d = options.days - 1; d >= 0; --d) {
            writer.day(today.addDays(-d));
            if (progress)
                progress(options.days - d, options.days);
        }
        admin.analyze();
        admin.commit();
    } catch (...) {
        admin.rollback();
        throw;
    }
    return writer.summary;
}

}

DemoSummary CreateDemoDatabase(const QString &path, const QString &rolePassword, const DemoOptions &options, const DemoProgress &progress)
{
    // Outside the try block, so refusing an existing database touches no file.
    if (QFileInfo::exists(path))
        throw base::Error(QStringLiteral("%1 já existe").arg(path));
    // Made under a name of its own and given its name only when whole: a run that is
    // killed leaves no half-made database, and the next run starts its own afresh.
    const QString making = path + QStringLiteral(".r101-demo-part");
    QFile::remove(making);
    try {
        const DemoSummary summary = fillDemoDatabase(making, rolePassword, options, progress);
        // QFile::rename does not overwrite: if `path` has appeared in the meantime it fails, and
        // the part file is removed below.
        if (!QFile::rename(making, path))
            throw base::Error(QStringLiteral("Não foi possível dar o nome %1 ao banco de demonstração").arg(path));
        return summary;
    } catch (...) {
        QFile::remove(making);
        throw;
    }
}
