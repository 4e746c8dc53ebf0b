// A data script for `r101 db load`: split into statements, each tokenized and rewritten
// for the engine, then the whole script loaded into an in-memory suite database, where
// it either loads or fails with a text, all or nothing.
#include "suitedb/admin.h"
#include "base/error.h"
#include "fuzz/fuzz_target.h"
#include "suitedb/oracle_dialect.h"
#include "suitedb/sql_lexer.h"
#include "suitedb/sql_script.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static suitedb::Admin database = suitedb::Admin::create(QStringLiteral(":memory:"), QStringLiteral("FUZZ_ROLE"));
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString script = QString::fromUtf8(bytes);
    for (const suitedb::ScriptStatement &statement : suitedb::splitSqlScript(script)) {
        FUZZ_REQUIRE(statement.line >= 1);
        QString joined;
        for (const suitedb::SqlToken &token : suitedb::tokenizeSql(statement.sql))
            joined += token.text;
        FUZZ_REQUIRE(joined == statement.sql);
        suitedb::engineStatement(statement.sql);
        suitedb::sqlParameterNames(statement.sql);
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        database.loadScript(buffer);
    } catch (const base::Error &e) {
        FUZZ_REQUIRE(e.text().endsWith(QLatin1String("(nada foi carregado)")));
    }
    return 0;
}
