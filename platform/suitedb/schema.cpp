/*
 * Builds the whole database layout as one SQL script from a table description held in memory, then
 * runs it in a single transaction. The description keeps columns as text, name first, then type,
 * then the remaining constraints, and both the table builder and the column type lookup cut that
 * text at single spaces. The builder adds a CHECK where a column's type or rule calls for one. The
 * names and settings keys defined here are also what a session uses to read logins, companies and
 * settings.
 */
#include "suitedb/schema.h"

#include "suitedb/column_rules.h"
#include "suitedb/contract_names.h"
#include "base/error.h"

#include <QList>
#include <sqlite3.h>

namespace suitedb {

// The three table names share the prefix that isEngineTable tests. A table named outside that
// prefix would no longer be recognised as the engine's own, and the session's read guard depends
// on that recognition.
const char *const kUserTable = "KORVA$SEC_USUARIO";
const char *const kUserCompanyTable = "KORVA$SEC_USUARIO_EMPRESA";
const char *const kSettingTable = "KORVA$SEC_CONFIGURACAO";
const char *const kRolePasswordSetting = "ROLE KORVA_USER";
const char *const kClockOffsetSetting = "CLOCK OFFSET SECONDS";
const char *const kFormatSetting = "FORMAT";

namespace {

// One contract table. The name is "SCHEMA.TABLE", an empty primaryKey means the table gets none,
// and each entry of indexes is a single column that receives an index of its own.
struct Table {
    QString name;
    QStringList columns;
    QString primaryKey;
    QStringList indexes;
};

// Types as the suite declares them; columns beyond the contract's are nullable.
const QList<Table> &contractTables()
{
    // Built on the first call and then shared by reference, so the loops over it copy nothing. The
    // order matters to contractColumnType, which returns the last matching type.
    static const QList<Table> tables{
        {"KORVA_FIS.EMPRESA",
         {"CODIGO_EMPRESA NUMBER(4) NOT NULL", "RAZAO_SOCIAL VARCHAR2(100)", "SIF VARCHAR2(10)",
          "CIDADE VARCHAR2(60)", "UF VARCHAR2(2)", "LOGOTIPO BLOB"},
         {},
         {"CODIGO_EMPRESA"}},
        {"KORVA_PCP.LINHA_PRODUCAO",
         {"ID_LINHA_PRODUCAO NUMBER(10) NOT NULL", "CODIGO_EMPRESA NUMBER(4) NOT NULL", "DESCRICAO VARCHAR2(60)",
          "ATIVA NUMBER(1) DEFAULT 1 NOT NULL", "TIPO_PROCESSO VARCHAR2(1)", "SIF VARCHAR2(10)",
          "LOCAL_PRODUCAO VARCHAR2(60)"},
         "ID_LINHA_PRODUCAO",
         {"CODIGO_EMPRESA"}},
        {"KORVA_PEC.ORDEM_COMPRA_GADO",
         {"ID_ORDEM_COMPRA_GADO NUMBER(10) NOT NULL", "CODIGO_EMPRESA NUMBER(4) NOT NULL",
          "ID_LINHA_PRODUCAO NUMBER(10)", "DATA_COMPRA DATE"},
         "ID_ORDEM_COMPRA_GADO",
         {"ID_LINHA_PRODUCAO"}},
        {"KORVA_PEC.LOTE_ABATE",
         {"ID_LOTE_ABATE NUMBER(10) NOT NULL", "ID_ORDEM_COMPRA_GADO NUMBER(10)", "ID_DESTINO_ABATE NUMBER(10)",
          "SEQUENCIA NUMBER(4)", "DATA DATE"},
         "ID_LOTE_ABATE",
         {"DATA", "ID_ORDEM_COMPRA_GADO"}},
        {"KORVA_PEC.LOTE_ABATE_CURRAL",
         {"ID_LOTE_ABATE NUMBER(10) NOT NULL", "CURRAL NUMBER(4)", "QUANTIDADE NUMBER(5)"},
         {},
         {"ID_LOTE_ABATE"}},
        {"KORVA_PEC.DESTINO_ABATE",
         {"ID_DESTINO_ABATE NUMBER(10) NOT NULL", "SIGLA VARCHAR2(10)", "DESCRICAO VARCHAR2(60)",
          "PRIORIDADE NUMBER(3)"},
         "ID_DESTINO_ABATE",
         {}},
        {"KORVA_PEC.REGISTRO_ABATE",
         {"ID_REGISTRO_ABATE NUMBER(12) NOT NULL", "ID_LOTE_ABATE NUMBER(10)", "CODIGO_EMPRESA NUMBER(4)",
          "DATA_ABATE DATE", "SEQUENCIA NUMBER(5)", "ID_TIPIFICACAO NUMBER(10)", "ID_TIPIFICACAO_B NUMBER(10)",
          "PROCEDENCIA_CAMARA NUMBER(10)", "PROCEDENCIA_CAMARA_B NUMBER(10)"},
         "ID_REGISTRO_ABATE",
         {"ID_LOTE_ABATE", "DATA_ABATE"}},
        {"KORVA_PEC.HISTORICO_ANOMALIA",
         {"ID_REGISTRO_ABATE NUMBER(12) NOT NULL", "BANDA VARCHAR2(1)", "PONTO_CONTROLE VARCHAR2(10)",
          "ID_HABILITACAO_ANTERIOR NUMBER(10)", "ID_HABILITACAO_ATUAL NUMBER(10)",
          "MOTIVO_DESCLASSIFICACAO NUMBER(10)", "DATA_HORA DATE"},
         {},
         {"ID_REGISTRO_ABATE"}},
        {"KORVA_PEC.TIPIFICACAO_GADO",
         {"ID_TIPIFICACAO_GADO NUMBER(10) NOT NULL", "DESCRICAO VARCHAR2(60)", "GRAXARIA NUMBER(1) DEFAULT 0",
          "CONDENACAO NUMBER(1) DEFAULT 0", "MOTIVO_DESCLASSIFICACAO NUMBER(10)"},
         "ID_TIPIFICACAO_GADO",
         {}},
        {"KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE",
         {"PONTO_CONTROLE VARCHAR2(10) NOT NULL", "DESCRICAO VARCHAR2(60)", "ORDEM NUMBER(3)"},
         "PONTO_CONTROLE",
         {}},
        {"KORVA_PEC.PARAMETROS",
         {"CODIGO_EMPRESA NUMBER(4) NOT NULL", "DATA_EMISSAO_RELATORIO NUMBER(1) DEFAULT 0"},
         {},
         {"CODIGO_EMPRESA"}},
    };
    return tables;
}

// A DATE column only holds date values in their stored form.
QString dateCheck(const QString &column)
{
    // The two-argument arg() fills every marker in one pass, so the digit pair lands in all seven
    // places: '2024-03-05 07:08:09' fits, while '2024-3-5' does not. typeof is tested as well
    // because GLOB would compare a number by its text form.
    const QString digits2 = QStringLiteral("[0-9][0-9]");
    return QStringLiteral("CHECK (%1 IS NULL OR (typeof(%1) = 'text' AND %1 GLOB '%2%2-%2-%2 %2:%2:%2'))")
        .arg(column, digits2);
}

QString createTable(const Table &table)
{
    QStringList parts;
    for (const QString &column : table.columns) {
        // Exactly one space must separate name and type. "ATIVA NUMBER(1) DEFAULT 1 NOT NULL"
        // gives ATIVA and NUMBER(1), while a second space between them would give an empty type
        // and so miss the DATE case.
        const QString name = column.section(u' ', 0, 0);
        const QString type = column.section(u' ', 1, 1);
        // DATE columns take the stored-form check; other types are looked up by the full
        // "SCHEMA.TABLE.COLUMN" name. An empty rule leaves the definition as it was written.
        const QString rule = type == u"DATE" ? dateCheck(name) : columnRuleCheck(table.name + u'.' + name, type);
        parts << (rule.isEmpty() ? column : column + u' ' + rule);
    }
    if (!table.primaryKey.isEmpty())
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(table.primaryKey);
    QString sql = QStringLiteral("CREATE TABLE %1 (%2);\n").arg(storedName(table.name), parts.join(QStringLiteral(", ")));
    // Index names share one namespace across an SQLite database. CODIGO_EMPRESA is indexed on
    // several tables, so the table's stored name goes in front to keep those indexes apart.
    for (const QString &index : table.indexes)
        sql += QStringLiteral("CREATE INDEX \"%1$%2\" ON %1 (%2);\n").arg(storedName(table.name), index);
    return sql;
}

}

// Must run outside a transaction, since the script opens its own and BEGIN fails inside another.
// Either all the objects exist afterwards or base::Error is thrown.
void createSuiteSchema(sqlite3 *db)
{
    QString sql = QStringLiteral("BEGIN;\n");
    for (const Table &table : contractTables())
        sql += createTable(table);
    // One row with one column, so a SELECT ... FROM DUAL yields its expressions exactly once.
    sql += QStringLiteral("CREATE VIEW DUAL AS SELECT 'X' AS DUMMY;\n");
    // Logon looks USUARIO up in upper case and this column compares letter case exactly, so a
    // login must be stored in upper case to be found.
    sql += QStringLiteral("CREATE TABLE \"%1\" (USUARIO TEXT PRIMARY KEY, SENHA TEXT NOT NULL);\n").arg(QLatin1String(kUserTable));
    // The composite key lets a login hold many companies but each of them once; a duplicate grant
    // is refused.
    sql += QStringLiteral("CREATE TABLE \"%1\" (USUARIO TEXT NOT NULL, CODIGO_EMPRESA NUMBER NOT NULL, "
                          "PRIMARY KEY (USUARIO, CODIGO_EMPRESA));\n")
               .arg(QLatin1String(kUserCompanyTable));
    sql += QStringLiteral("CREATE TABLE \"%1\" (CHAVE TEXT PRIMARY KEY, VALOR TEXT);\n").arg(QLatin1String(kSettingTable));
    sql += QStringLiteral("COMMIT;\n");
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The message belongs to SQLite's allocator, so its text is copied before sqlite3_free
        // releases it.
        const QString text = QString::fromUtf8(message);
        sqlite3_free(message);
        // sqlite3_exec stops at the first failing statement and leaves the transaction open;
        // without this the connection would keep a half-built schema pending.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw base::Error(QStringLiteral("Não foi possível criar o esquema da suíte: %1").arg(text));
    }
}

// Only the type name before the parenthesis has to agree, and the last declaration found supplies
// the size. SEQUENCIA is NUMBER(4) in one table and NUMBER(5) in a later one, so the answer is
// NUMBER(5); a NUMBER and a VARCHAR2 under one name would give an empty answer.
QString contractColumnType(const QString &column)
{
    QString found;
    for (const Table &table : contractTables()) {
        for (const QString &definition : table.columns) {
            if (definition.section(u' ', 0, 0).compare(column, Qt::CaseInsensitive) != 0)
                continue;
            const QString type = definition.section(u' ', 1, 1);
            if (!found.isEmpty() && type.section(u'(', 0, 0) != found.section(u'(', 0, 0))
                return {};
            found = type;
        }
    }
    return found;
}

bool isEngineTable(const QString &storedName) { return storedName.startsWith(QLatin1String("KORVA$SEC_"), Qt::CaseInsensitive); }

}
