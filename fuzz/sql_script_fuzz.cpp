// A data script for `r101 db load`: split into statements, each tokenized, checked against
// the server's syntax and rewritten for the engine, then the whole script loaded into a
// fresh suite database file, where it either loads or fails with a text, all or nothing.
#include "fuzz/fresh_load.h"
#include "base/error.h"
#include "fuzz/fuzz_target.h"
#include "suitedb/oracle_dialect.h"
#include "suitedb/server_syntax.h"
#include "suitedb/sql_lexer.h"
#include "suitedb/sql_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString script = QString::fromUtf8(bytes);
    for (const suitedb::ScriptStatement &statement : suitedb::splitSqlScript(script)) {
        FUZZ_REQUIRE(statement.line >= 1);
        QString joined;
        for (const suitedb::SqlToken &token : suitedb::tokenizeSql(statement.sql))
            joined += token.text;
        FUZZ_REQUIRE(joined == statement.sql);
        try {
            suitedb::requireServerSyntax(statement.sql);
        } catch (const base::Error &) {
        }
        suitedb::engineStatement(statement.sql);
        suitedb::sqlParameterNames(statement.sql);
    }
    fuzz::loadIntoFreshFile(bytes);
    return 0;
}
