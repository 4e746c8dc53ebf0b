#pragma once

#include <QString>
#include <QStringList>

namespace suitedb {

// The schema-qualified objects of the suite's contract, as "SCHEMA.OBJECT".
const QStringList &contractObjects();

// The name under which a contract object is stored in the database file.
QString storedName(const QString &qualifiedName);

// Rewrites the contract's schema-qualified object names and the suite's routines and
// session pseudo-columns (SYSDATE, USER) into what the embedded engine answers to.
// Nothing else of the statement is touched.
QString translateContractNames(const QString &sql);

// Whether `name` (upper case) is one of the suite's packaged routines, which the server
// also calls with parentheses.
bool isPackagedRoutine(const QString &name);

// Turns stored names inside an engine message back into the contract's names.
QString contractNamesIn(QString message);

}
