/*
 * Loads a provider's query into memory; a dataset already open keeps its rows, edits included,
 * until it is closed.
 */
#include "dataaccess/client_dataset.h"

#include "base/error.h"
#include "dataaccess/query.h"

namespace dataaccess {

void ClientDataSet::Open()
{
    if (Active())
        return;
    if (!Provider || !Provider->DataSet)
        throw base::Error(QStringLiteral("%1: Missing data provider or data packet").arg(Name));
    Query &query = *Provider->DataSet;
    query.Open();
    load(query.FieldDefs(), query.Rows());
    query.Close();
}

}
