/*
 * Walks a statement's tokens once and throws at the first construct the server would refuse. A
 * dotted name is read as a whole; if a parenthesis follows, the tokens around it decide whether it
 * is a call, and a call must then be known to one of the function lists. This is a filter over
 * tokens, not a parser, so other syntax errors pass through it.
 */
#include "suitedb/server_syntax.h"

#include "base/error.h"
#include "suitedb/contract_names.h"
#include "suitedb/oracle_functions.h"
#include "suitedb/sql_lexer.h"

#include <QSet>

namespace suitedb {
namespace {

using Tokens = QList<SqlToken>;

// The engine's own functions that the server has as well, under the same name.
bool isSharedBuiltIn(const QString &name)
{
    // The lookup is exact, so `name` must arrive in upper case. An engine function left out here,
    // such as IFNULL, is refused unless one of the other lookups in isServerFunction knows it.
    static const QSet<QString> names{
        // aggregates and windows
        QStringLiteral("AVG"), QStringLiteral("COUNT"), QStringLiteral("MAX"), QStringLiteral("MIN"), QStringLiteral("SUM"),
        QStringLiteral("CUME_DIST"), QStringLiteral("DENSE_RANK"), QStringLiteral("FIRST_VALUE"), QStringLiteral("LAG"),
        QStringLiteral("LAST_VALUE"), QStringLiteral("LEAD"), QStringLiteral("NTH_VALUE"), QStringLiteral("NTILE"),
        QStringLiteral("PERCENT_RANK"), QStringLiteral("RANK"), QStringLiteral("ROW_NUMBER"),
        // text and values
        QStringLiteral("CAST"), QStringLiteral("COALESCE"), QStringLiteral("INSTR"), QStringLiteral("LENGTH"),
        QStringLiteral("LOWER"), QStringLiteral("LTRIM"), QStringLiteral("NULLIF"), QStringLiteral("REPLACE"),
        QStringLiteral("RTRIM"), QStringLiteral("SUBSTR"), QStringLiteral("TRIM"), QStringLiteral("UPPER"),
        // numbers
        QStringLiteral("ABS"), QStringLiteral("ACOS"), QStringLiteral("ASIN"), QStringLiteral("ATAN"), QStringLiteral("ATAN2"),
        QStringLiteral("CEIL"), QStringLiteral("COS"), QStringLiteral("COSH"), QStringLiteral("EXP"), QStringLiteral("FLOOR"),
        QStringLiteral("LN"), QStringLiteral("LOG"), QStringLiteral("MOD"), QStringLiteral("POWER"), QStringLiteral("ROUND"),
        QStringLiteral("SIGN"), QStringLiteral("SIN"), QStringLiteral("SINH"), QStringLiteral("SQRT"), QStringLiteral("TAN"),
        QStringLiteral("TANH")};
    return names.contains(name);
}

bool isServerFunction(const QString &name)
{
    return isSharedBuiltIn(name) || isRegisteredOracleFunction(name) || isPackagedRoutine(name);
}

// Words of the grammar that open a parenthesis without calling anything: IN (...),
// EXISTS (...), OVER (...), FROM (SELECT ...) and the like.
bool opensWithoutCall(const SqlToken &t)
{
    // Words missing here can be taken for function names: without IN, a condition like X IN (1, 2)
    // could be refused as a call of an unknown function. The token is upper-cased first, so any
    // letter case matches.
    static const QSet<QString> words{
        QStringLiteral("ALL"),    QStringLiteral("AND"),    QStringLiteral("AS"),       QStringLiteral("BETWEEN"),
        QStringLiteral("BY"),     QStringLiteral("CASE"),   QStringLiteral("DISTINCT"), QStringLiteral("ELSE"),
        QStringLiteral("EXCEPT"), QStringLiteral("EXISTS"), QStringLiteral("FROM"),     QStringLiteral("HAVING"),
        QStringLiteral("IN"),     QStringLiteral("INTERSECT"), QStringLiteral("JOIN"),  QStringLiteral("LIKE"),
        QStringLiteral("NOT"),    QStringLiteral("ON"),     QStringLiteral("OR"),       QStringLiteral("OVER"),
        QStringLiteral("SELECT"), QStringLiteral("SET"),    QStringLiteral("THEN"),     QStringLiteral("UNION"),
        QStringLiteral("USING"),  QStringLiteral("VALUES"), QStringLiteral("WHEN"),     QStringLiteral("WHERE")};
    return t.kind == SqlToken::Word && words.contains(t.text.toString().toUpper());
}

// Whether the name from `first` to the parenthesis at `open` calls a function, rather than
// naming a table's columns (INTO T (A, B)), a type's size (AS NUMBER(4)) or a named
// subquery's columns (WITH T (A) AS (...)).
bool isCall(const Tokens &tokens, qsizetype first, qsizetype open)
{
    // Only a name of one part can be a grammar word; a dotted name puts the parenthesis further
    // away and skips this test.
    if (open == first + 1 && opensWithoutCall(tokens[first]))
        return false;
    // The token before the name settles these cases: T in INTO T (A, B) and NUMBER in AS NUMBER(4)
    // are no calls.
    if (first > 0 && (isWord(tokens[first - 1], QLatin1String("INTO")) || isWord(tokens[first - 1], QLatin1String("AS"))))
        return false;
    // A named subquery shows only after its column list, where AS and another parenthesis must
    // both follow. COUNT(*) AS N therefore stays a call, because N comes after AS. The size test
    // covers a list that closes near the statement's end.
    const qsizetype close = closingParenthesis(tokens, open, tokens.size());
    return !(close + 2 < tokens.size() && isWord(tokens[close + 1], QLatin1String("AS")) && isSymbol(tokens[close + 2], u'('));
}

}

void requireServerSyntax(const QString &oracleSql)
{
    const Tokens tokens = significantTokens(oracleSql);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        // The engine reads OFFSET only after a LIMIT.
        if (isWord(tokens[i], QLatin1String("LIMIT")))
            throw base::Error(QStringLiteral("ORA-00933: o comando SQL não foi encerrado adequadamente"));
        // The operator arrives as two neighbouring '=' symbols, so it has to be recognised as a
        // pair.
        if (isSymbol(tokens[i], u'=') && i + 1 < tokens.size() && isSymbol(tokens[i + 1], u'='))
            throw base::Error(QStringLiteral("ORA-00936: expressão ausente"));
        // Parts after a dot are normally consumed by the loop below. This skips a name whose dot
        // follows something that is not a name, which cannot be judged by its last part alone.
        if (!isName(tokens[i]) || (i > 0 && isSymbol(tokens[i - 1], u'.')))
            continue;
        // Joins the parts so that packaged routines are looked up by their full name. For
        // KORVA.PKG_KORVA.SET_EMPRESA( starting at token 0, `last` ends at 4 and `open` is 5.
        QString name = nameOf(tokens[i]);
        qsizetype last = i;
        while (last + 2 < tokens.size() && isSymbol(tokens[last + 1], u'.') && isName(tokens[last + 2])) {
            name += u'.' + nameOf(tokens[last + 2]);
            last += 2;
        }
        const qsizetype open = last + 1;
        if (open < tokens.size() && isSymbol(tokens[open], u'(') && isCall(tokens, i, open) && !isServerFunction(name))
            throw base::Error(QStringLiteral("ORA-00904: \"%1\": identificador inválido").arg(name));
        // Continues at the token after the name, the parenthesis itself if there is one, so calls
        // nested in the arguments are checked too.
        i = last;
    }
}

}
