#pragma once

#include "database/result_set.h"
#include "oracle/oci_calls.h"

namespace oracle {

// Prepares, binds by name, runs and, for a query, fetches one statement; every handle it
// makes is freed before it returns, also when it throws.
database::ResultSet runStatement(OciCalls &calls, OCIEnv *env, OCISvcCtx *service, const QString &sql,
                                 const database::Binds &binds);

// The columns a query would give, as the server describes them after parsing it; nothing runs.
QList<database::ResultColumn> describeStatement(OciCalls &calls, OCISvcCtx *service, const QString &sql);

}
