// A data script for `r101 db load`: split into statements, each tokenized and its contract
// names rewritten, as the load does before the engine sees it.
#include "suitedb/contract_names.h"
#include "fuzz/fuzz_target.h"
#include "suitedb/sql_lexer.h"
#include "suitedb/sql_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString script = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (const suitedb::ScriptStatement &statement : suitedb::splitSqlScript(script)) {
        FUZZ_REQUIRE(statement.line >= 1);
        QString joined;
        for (const suitedb::SqlToken &token : suitedb::tokenizeSql(statement.sql))
            joined += token.text;
        FUZZ_REQUIRE(joined == statement.sql);
        suitedb::translateContractNames(statement.sql);
        suitedb::sqlParameterNames(statement.sql);
    }
    return 0;
}
