#include "resumo_desclassificacoes/resumo_desclassificacoes.h"

#include <map>
#include <tuple>

namespace {

// A count of the day: the lot and the heading row it belongs to.
using CountKey = std::tuple<double, QString, QString, double, double>;

CountKey headingKey(double lot, dataaccess::DataSet &heading)
{
    return {lot, heading.FieldByName(QStringLiteral("SIGLA")).AsString(), heading.FieldByName(QStringLiteral("TIPO_GRUPO")).AsString(),
            heading.FieldByName(QStringLiteral("CONDENACAO")).AsFloat(), heading.FieldByName(QStringLiteral("NAO_APREENDIDAS")).AsFloat()};
}

}

void ResumoDesclassificacoes::CalculaQuantidades()
{
    // One statement counts every lot under every heading row of the day.
    Q_Totais.Close();
    Q_Totais.ParamByName(QStringLiteral("ID_LINHA_PRODUCAO")).SetAsFloat(line_);
    Q_Totais.ParamByName(QStringLiteral("DATA_ABATE")).SetAsDate(date_);
    Q_Totais.Open();
    std::map<CountKey, double> counts;
    for (Q_Totais.First(); !Q_Totais.Eof(); Q_Totais.Next())
        counts[headingKey(Q_Totais.FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsFloat(), Q_Totais)] =
            Q_Totais.FieldByName(QStringLiteral("QTDE")).AsFloat();

    cds_Relatorio.First();
    while (!cds_Relatorio.Eof()) {
        const double lot = cds_Relatorio.FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsFloat();
        Q_SiglasCabecalho.First();
        for (int n = 1; !Q_SiglasCabecalho.Eof(); ++n, Q_SiglasCabecalho.Next()) {
            // Heading rows beyond the count fields have no slot and get no count.
            dataaccess::Field *count = cds_Relatorio.FindField(QStringLiteral("COLUNA%1").arg(n));
            if (!count)
                continue;
            // A heading row without a code counts nothing, as no code equals a null.
            const auto found = Q_SiglasCabecalho.FieldByName(QStringLiteral("SIGLA")).IsNull()
                                   ? counts.end()
                                   : counts.find(headingKey(lot, Q_SiglasCabecalho));
            cds_Relatorio.Edit();
            count->SetAsFloat(found == counts.end() ? 0 : found->second);
            cds_Relatorio.Post();
        }
        cds_Relatorio.Next();
    }
    cds_Relatorio.First();
}
