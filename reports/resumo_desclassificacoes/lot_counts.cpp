#include "resumo_desclassificacoes/lot_counts.h"

#include "resumo_desclassificacoes/statement_fragments.h"

#include <QHash>
#include <optional>
#include <set>

namespace {

// A half condemned at "DIF": its class, and the points' order of each record that took the
// carcass off its lot's market there for the class's reason (none when the point has no order).
struct Condemnation {
    int classe = 0;
    QList<std::optional<double>> atDif;
};

struct Carcass {
    double lot = 0;
    Condemnation halves[2];
    double timesA = 0;
    std::optional<double> firstOff; // the lowest order of a point that took it off the lot's market
};

std::optional<double> optionalNumber(const dataaccess::Field &field)
{
    return field.IsNull() ? std::nullopt : std::optional(field.AsFloat());
}

// First taken off its lot's market at "DIF" for its class's reason: no point of lower order
// had taken it off before one of those records.
bool firstAtDif(const Condemnation &half, const std::optional<double> &firstOff)
{
    for (const std::optional<double> &order : half.atDif)
        if (!order || !firstOff || !(*firstOff < *order))
            return true;
    return false;
}

}

LotCounts CountHalves(dataaccess::DataSet &halves)
{
    const auto field = [&halves](const char *name) { return &halves.FieldByName(QLatin1String(name)); };
    const dataaccess::Field *lot = field("ID_LOTE_ABATE"), *carcass = field("ID_REGISTRO_ABATE"), *origemA = field("ORIGEM_A"),
                            *origemB = field("ORIGEM_B"), *classeA = field("CLASSE_A"), *classeB = field("CLASSE_B"),
                            *vezesA = field("VEZES_A"), *point = field("PONTO_CONTROLE"), *metade = field("METADE"),
                            *peso = field("PESO"), *ordem = field("ORDEM"), *fora = field("FORA"), *difA = field("DIF_A"),
                            *difB = field("DIF_B");
    const QString total = QStringLiteral("TOTAL"), origin = QStringLiteral("P"), reason = QStringLiteral("M");

    LotCounts counts;
    QHash<double, Carcass> carcasses;
    std::set<std::tuple<double, QString, QString>> countedHalves; // lot, point, carcass-half key
    for (halves.First(); !halves.Eof(); halves.Next()) {
        const double id = carcass->AsFloat();
        auto found = carcasses.find(id);
        if (found == carcasses.end()) {
            Carcass seen;
            seen.lot = lot->AsFloat();
            for (const dataaccess::Field *code : {origemA, origemB}) {
                if (code->IsNull())
                    continue;
                counts[{seen.lot, {total, origin, 0, 0}}] += 0.5;
                if (const QString sigla = code->AsString(); sigla != total)
                    counts[{seen.lot, {sigla, origin, 0, 0}}] += 0.5;
            }
            seen.halves[0].classe = classeA->IsNull() ? 0 : int(classeA->AsFloat());
            seen.halves[1].classe = classeB->IsNull() ? 0 : int(classeB->AsFloat());
            seen.timesA = vezesA->IsNull() ? 0 : vezesA->AsFloat();
            found = carcasses.insert(id, seen);
        }
        if (point->IsNull())
            continue;
        Carcass &seen = *found;
        if (!metade->IsNull() && countedHalves.insert({seen.lot, point->AsString(), metade->AsString()}).second)
            counts[{seen.lot, {point->AsString(), reason, 0, 0}}] += peso->AsFloat();
        const std::optional<double> order = optionalNumber(*ordem);
        if (!fora->IsNull() && order && (!seen.firstOff || *order < *seen.firstOff))
            seen.firstOff = order;
        if (!difA->IsNull())
            seen.halves[0].atDif.append(order);
        if (!difB->IsNull())
            seen.halves[1].atDif.append(order);
    }

    for (const Carcass &seen : std::as_const(carcasses))
        for (int half = 0; half < 2; ++half) {
            const Condemnation &condemnation = seen.halves[half];
            if (condemnation.classe == 0 || !firstAtDif(condemnation, seen.firstOff))
                continue;
            const ResumoStatements::CondemnationClass &kind = ResumoStatements::kCondemnationClasses[condemnation.classe - 1];
            counts[{seen.lot, {QStringLiteral("DIF"), reason, kind.condenacao, kind.naoApreendidas}}] += 0.5 * (half == 0 ? seen.timesA : 1);
        }
    return counts;
}
