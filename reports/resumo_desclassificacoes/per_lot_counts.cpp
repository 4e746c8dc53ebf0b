/*
 * Fills the COLUNA fields of the lot rows, in batches and from the first row on. CountLotsUpTo
 * asks countNextLots for batches until enough rows are done; each batch runs Q_Totais once, has
 * CountHalves total its rows, and writes the results into cds_Relatorio. countedLots_ is the
 * shared mark: rows up to it have their counts, so a repeated request costs nothing.
 */
#include "resumo_desclassificacoes/resumo_desclassificacoes.h"
#include "resumo_desclassificacoes/lot_counts.h"
#include "resumo_desclassificacoes/resumo_statements.h"

#include <QList>
#include <optional>

namespace {

HeadingKey headingKey(dataaccess::DataSet &heading)
{
    return {heading.FieldByName(QStringLiteral("SIGLA")).AsString(), heading.FieldByName(QStringLiteral("TIPO_GRUPO")).AsString(),
            heading.FieldByName(QStringLiteral("CONDENACAO")).AsFloat(), heading.FieldByName(QStringLiteral("NAO_APREENDIDAS")).AsFloat()};
}

// A count field of the lots and the heading row it counts; none when the heading row has no
// code, as no code equals a null.
struct CountSlot {
    dataaccess::Field *field;
    std::optional<HeadingKey> heading;
};

}

void ResumoDesclassificacoes::CalculaQuantidades()
{
    // Back to 0, so lots counted earlier are counted afresh.
    countedLots_ = 0;
    CountLotsUpTo(cds_Relatorio.RecordCount());
}

void ResumoDesclassificacoes::CountLotsUpTo(int lots)
{
    // Capped at the rows there are; otherwise the loop below would never reach its goal.
    const int wanted = std::min(lots, cds_Relatorio.RecordCount());
    if (countedLots_ >= wanted)
        return;
    // The report's pipeline may be reading these rows: its row stays current.
    const int current = cds_Relatorio.RecNo();
    // Whole batches are counted, so countedLots_ may end beyond wanted.
    while (countedLots_ < wanted)
        countNextLots();
    cds_Relatorio.SetRecNo(current);
}

void ResumoDesclassificacoes::countNextLots()
{
    using ResumoStatements::kLotesPorContagem;
    const int lotIndex = cds_Relatorio.FieldByName(QStringLiteral("ID_LOTE_ABATE")).Index();
    const int first = countedLots_;
    const int last = std::min(first + kLotesPorContagem, cds_Relatorio.RecordCount());

    Q_Totais.Close();
    // The statement has a fixed number of lot parameters. With first 3 and last 5, the first two
    // take the 4th and 5th rows and the others become null, which matches no lot. Rows() counts
    // from 0 and leaves the current record alone.
    for (int n = 1; n <= kLotesPorContagem; ++n)
        Q_Totais.ParamByName(QStringLiteral("ID_LOTE_ABATE%1").arg(n)).Value =
            first + n <= last ? cds_Relatorio.Rows()[first + n - 1][lotIndex] : QVariant();
    Q_Totais.Open();
    const LotCounts counts = CountHalves(Q_Totais);

    QList<CountSlot> countSlots;
    Q_SiglasCabecalho.First();
    for (int n = 1; !Q_SiglasCabecalho.Eof(); ++n, Q_SiglasCabecalho.Next()) {
        // Heading rows beyond the count fields have no slot and get no count.
        if (dataaccess::Field *field = cds_Relatorio.FindField(QStringLiteral("COLUNA%1").arg(n)))
            countSlots.append({field, Q_SiglasCabecalho.FieldByName(QStringLiteral("SIGLA")).IsNull() ? std::nullopt
                                                                                                 : std::optional(headingKey(Q_SiglasCabecalho))});
    }

    const dataaccess::Field &lotField = cds_Relatorio.FieldByName(QStringLiteral("ID_LOTE_ABATE"));
    // Record numbers start at 1, so the batch begins at first + 1.
    for (int recNo = first + 1; recNo <= last; ++recNo) {
        cds_Relatorio.SetRecNo(recNo);
        const double lot = lotField.AsFloat();
        cds_Relatorio.Edit();
        for (const CountSlot &slot : countSlots) {
            // A missing entry is written as 0, because CountHalves may leave zero counts out; a
            // slot without a heading key gets 0 as well.
            const auto found = slot.heading ? counts.find({lot, *slot.heading}) : counts.end();
            slot.field->SetAsFloat(found == counts.end() ? 0 : found->second);
        }
        cds_Relatorio.Post();
    }
    countedLots_ = last;
}
