/*
 * Finds full reads of the two large tables in SQLite's plan for a statement. The plan calls a
 * table by its alias, so the names the statement gives the tables are worked out first from its
 * tokens, and the plan's steps are then matched against them. An empty result means no such scan.
 */
#include "reports/plan_checks.h"

#include "suitedb/contract_names.h"
#include "suitedb/session.h"
#include "suitedb/sql_lexer.h"
#include "support/suite_fixture.h"

#include <QRegularExpression>

namespace {

// The names a statement reads the tables `tables` under: their aliases, or their own names.
QStringList namesOf(const QString &sql, const QStringList &tables)
{
    static const QStringList notAnAlias{"JOIN", "LEFT", "INNER", "CROSS", "ON", "WHERE", "GROUP", "ORDER", "UNION"};
    const QString translated = suitedb::translateContractNames(sql);
    const QList<suitedb::SqlToken> tokens = suitedb::tokenizeSql(translated);
    QStringList names;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != suitedb::SqlToken::Word || !tables.contains(tokens[i].text.toString(), Qt::CaseInsensitive))
            continue;
        qsizetype next = i + 1;
        while (next < tokens.size() && tokens[next].kind == suitedb::SqlToken::Space)
            ++next;
        // In "KORVA_PEC$REGISTRO_ABATE RA" the name is RA; with WHERE next, it is the table's own.
        const bool aliased = next < tokens.size() && tokens[next].kind == suitedb::SqlToken::Word
                             && !notAnAlias.contains(tokens[next].text.toString(), Qt::CaseInsensitive);
        names << (aliased ? tokens[next].text : tokens[i].text).toString().toUpper();
    }
    return names;
}

}

QStringList LargeTableScans(const QString &path, const QString &sql)
{
    auto session = suitedb::Session::logon(path, QLatin1String(SuiteFixture::kUser), QLatin1String(SuiteFixture::kPassword));
    session->execute(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY %1").arg(QLatin1String(SuiteFixture::kRolePassword)), {});
    database::Binds binds;
    for (const QString &name : suitedb::sqlParameterNames(sql))
        binds.append({name, 1.0});
    const QStringList large = namesOf(sql, {"KORVA_PEC$REGISTRO_ABATE", "KORVA_PEC$HISTORICO_ANOMALIA"});
    // An empty list would read as a pass, so a statement that touches neither table gives a
    // message instead.
    if (large.isEmpty())
        return {QStringLiteral("the statement reads neither carcasses nor anomaly records")};
    static const QRegularExpression scan(QStringLiteral("^SCAN (\\S+)"));
    QStringList scans;
    const database::ResultSet plan = session->execute(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, binds);
    for (const QVariantList &step : plan.rows) {
        const QString detail = step.last().toString();
        // A step such as "SCAN RA" captures RA; a "SEARCH" step captures nothing and is passed
        // over. Reads of a whole index start with SCAN as well and count.
        if (large.contains(scan.match(detail).captured(1)))
            scans << detail;
    }
    return scans;
}
