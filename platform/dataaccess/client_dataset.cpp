#include "client_dataset.h"

#include "data_access_error.h"
#include "query.h"

namespace dataaccess {

void ClientDataSet::Open()
{
    if (Active())
        return;
    if (!provider || !provider->DataSet)
        throw DataAccessError(QStringLiteral("%1: Missing data provider or data packet").arg(Name));
    Query &query = *provider->DataSet;
    query.Open();
    load(query.fieldDefs(), query.rows());
    query.Close();
}

}
