#pragma once

#include "dataaccess/dataset.h"

namespace dataaccess {

class Query;

enum UpdateMode { upWhereAll, upWhereChanged, upWhereKeyOnly };

// Hands a query's rows to a client dataset.
class DataSetProvider {
public:
    explicit DataSetProvider(Query *dataSet = nullptr) : DataSet(dataSet) {}
    Query *DataSet;
    dataaccess::UpdateMode UpdateMode = upWhereAll;
};

// Rows held and edited in memory, loaded through a provider. Edits stay in memory.
class ClientDataSet : public DataSet {
public:
    explicit ClientDataSet(QString name = QStringLiteral("ClientDataSet")) : DataSet(std::move(name)) {}

    DataSetProvider *Provider = nullptr;

    // Opens the provider's query, takes over its fields and rows, and closes it again.
    void Open();
};

}
