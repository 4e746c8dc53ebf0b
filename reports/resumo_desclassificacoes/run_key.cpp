/*
 * Copies a run key's line and date into the two named parameters of a query.
 */
#include "resumo_desclassificacoes/run_key.h"

#include "dataaccess/query.h"

void BindRunKey(dataaccess::Query &query, const RunKey &key)
{
    query.ParamByName(QStringLiteral("ID_LINHA_PRODUCAO")).SetAsFloat(key.line);
    query.ParamByName(QStringLiteral("DATA_ABATE")).SetAsDate(key.date);
}
