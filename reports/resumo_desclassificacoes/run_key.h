#pragma once

#include <QDate>

namespace dataaccess {
class Query;
}

// What one run of the report is for: a production line (its key value) and a slaughter date.
struct RunKey {
    double line = 0;
    QDate date;
};

// Sets the parameters ID_LINHA_PRODUCAO and DATA_ABATE of `query` to `key`.
void BindRunKey(dataaccess::Query &query, const RunKey &key);
