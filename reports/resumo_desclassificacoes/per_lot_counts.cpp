#include "resumo_desclassificacoes/resumo_desclassificacoes.h"

void ResumoDesclassificacoes::CalculaQuantidades()
{
    cds_Relatorio.First();
    while (!cds_Relatorio.Eof()) {
        Q_SiglasCabecalho.First();
        for (int n = 1; !Q_SiglasCabecalho.Eof(); ++n, Q_SiglasCabecalho.Next()) {
            // Heading rows beyond the count fields have no slot and get no count.
            dataaccess::Field *count = cds_Relatorio.FindField(QStringLiteral("COLUNA%1").arg(n));
            if (!count)
                continue;
            Q_Totais.Close();
            Q_Totais.ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetAsFloat(cds_Relatorio.FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsFloat());
            Q_Totais.ParamByName(QStringLiteral("SIGLA")).SetAsString(Q_SiglasCabecalho.FieldByName(QStringLiteral("SIGLA")).AsString());
            Q_Totais.ParamByName(QStringLiteral("TIPO_GRUPO")).SetAsString(Q_SiglasCabecalho.FieldByName(QStringLiteral("TIPO_GRUPO")).AsString());
            Q_Totais.ParamByName(QStringLiteral("CONDENACAO")).SetAsFloat(Q_SiglasCabecalho.FieldByName(QStringLiteral("CONDENACAO")).AsFloat());
            Q_Totais.ParamByName(QStringLiteral("NAO_APREENDIDAS")).SetAsFloat(Q_SiglasCabecalho.FieldByName(QStringLiteral("NAO_APREENDIDAS")).AsFloat());
            Q_Totais.Open();
            cds_Relatorio.Edit();
            count->SetAsFloat(Q_Totais.IsEmpty() ? 0 : Q_Totais.FieldByName(QStringLiteral("QTDE")).AsFloat());
            cds_Relatorio.Post();
        }
        cds_Relatorio.Next();
    }
    cds_Relatorio.First();
}
