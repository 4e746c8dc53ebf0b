/*
 * Turns a statement written for Oracle into text for the embedded SQLite engine. engineStatement
 * has the contract names translated, then returns early when a quick look finds nothing the other
 * rules touch. Otherwise it tokenizes the text, edits empty literals and ORDER BY terms in the
 * token list, and lets rewriteLevel turn the tokens back into text. That step works one nesting
 * level at a time: unitsOf groups tokens into units, calling rewriteLevel again for what
 * parentheses or CASE enclose, and concatenationCalls then replaces the level's `||` chains.
 */
#include "suitedb/oracle_dialect.h"

#include "suitedb/contract_names.h"
#include "suitedb/oracle_functions.h"
#include "suitedb/sql_lexer.h"

#include <QMap>
#include <QSet>

namespace suitedb {
namespace {

using Tokens = QList<SqlToken>;

bool isSignificant(const SqlToken &t) { return t.kind != SqlToken::Space && t.kind != SqlToken::Comment; }

// Returns tokens.size() when only blanks and comments remain, so the caller checks the bound
// before reading the token.
qsizetype nextSignificant(const Tokens &tokens, qsizetype i)
{
    while (i < tokens.size() && !isSignificant(tokens[i]))
        ++i;
    return i;
}

// The server has no empty text: the literal '' is NULL.
void emptyTextAsNull(Tokens &tokens)
{
    for (SqlToken &t : tokens) {
        if (t.kind == SqlToken::String && t.text == u"''")
            t = {SqlToken::Word, u"NULL"};
    }
}

// Every ORDER BY term without NULLS FIRST/LAST gets the server's default.
void serverNullOrder(Tokens &tokens)
{
    // SQLite sorts NULL as the smallest value and Oracle as the largest, so a term that makes no
    // choice has to carry the server's. The words in this set end the list of terms.
    static const QSet<QString> clauseEnd{QStringLiteral("LIMIT"), QStringLiteral("OFFSET"), QStringLiteral("ROWS"),
                                         QStringLiteral("RANGE"), QStringLiteral("GROUPS"), QStringLiteral("FETCH"),
                                         QStringLiteral("UNION"), QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"),
                                         QStringLiteral("MINUS"), QStringLiteral("FOR")};
    // Positions are collected first and tokens inserted afterwards, because inserting during the
    // scan would shift the indexes already recorded.
    QMap<qsizetype, bool> descendingTermEnds; // last token of a term → ordered descending
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (!isWord(tokens[i], QLatin1String("ORDER")))
            continue;
        const qsizetype by = nextSignificant(tokens, i + 1);
        if (by >= tokens.size() || !isWord(tokens[by], QLatin1String("BY")))
            continue;
        int depth = 0;
        qsizetype last = -1;
        bool hasNulls = false;
        auto finishTerm = [&] {
            // `last` is still -1 when the term had no token, and then nothing is recorded.
            if (last >= 0 && !hasNulls)
                descendingTermEnds[last] = isWord(tokens[last], QLatin1String("DESC"));
            last = -1;
            hasNulls = false;
        };
        for (qsizetype k = by + 1; k < tokens.size(); ++k) {
            const SqlToken &t = tokens[k];
            if (!isSignificant(t))
                continue;
            // Commas, NULLS and ending words count only outside parentheses, so `ORDER BY f(a, b),
            // c` has two terms. A closing parenthesis at depth 0 belongs to the enclosing subquery
            // or window and ends the list.
            if (depth == 0) {
                if (isSymbol(t, u')') || isSymbol(t, u';')
                    || (t.kind == SqlToken::Word && clauseEnd.contains(t.text.toString().toUpper())))
                    break;
                if (isSymbol(t, u',')) {
                    finishTerm();
                    continue;
                }
                hasNulls = hasNulls || isWord(t, QLatin1String("NULLS"));
            }
            depth += isSymbol(t, u'(') ? 1 : (isSymbol(t, u')') ? -1 : 0);
            last = k;
        }
        finishTerm();
    }
    if (descendingTermEnds.isEmpty())
        return;
    Tokens ordered;
    ordered.reserve(tokens.size() + 4 * descendingTermEnds.size());
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        ordered.append(tokens[i]);
        const auto end = descendingTermEnds.constFind(i);
        if (end == descendingTermEnds.cend())
            continue;
        // `ORDER BY a DESC, b` becomes `ORDER BY a DESC NULLS FIRST, b NULLS LAST`: four added
        // tokens per term, as reserved above.
        ordered.append(SqlToken{SqlToken::Space, u" "});
        ordered.append(SqlToken{SqlToken::Word, u"NULLS"});
        ordered.append(SqlToken{SqlToken::Space, u" "});
        ordered.append(SqlToken{SqlToken::Word, end.value() ? QStringView(u"FIRST") : QStringView(u"LAST")});
    }
    tokens = std::move(ordered);
}

// One piece of an expression at one nesting level, with the blanks and comments before it.
struct Unit {
    // Operand is a whole value such as a name, literal, call, group or CASE. Other, such as a
    // keyword, comma or comparison sign, ends a `||` chain.
    enum Kind { Operand, Additive, Multiplicative, Concat, Other };
    Kind kind;
    QString lead;
    QString text;
    bool callable = false; // a name or OVER that a following parenthesis belongs to
};

// These words become Other units instead of callable operands. That keeps the parenthesis after IN
// a group of its own, and lets the minus in `SELECT -a || b` count as a sign; with SELECT as an
// operand, the first argument would become `SELECT -a`.
bool isKeyword(QStringView word)
{
    static const QSet<QString> keywords{
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("AND"),
        QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("ON"), QStringLiteral("WHEN"),
        QStringLiteral("THEN"), QStringLiteral("ELSE"), QStringLiteral("END"), QStringLiteral("AS"),
        QStringLiteral("BY"), QStringLiteral("IS"), QStringLiteral("IN"), QStringLiteral("LIKE"),
        QStringLiteral("GLOB"), QStringLiteral("BETWEEN"), QStringLiteral("ESCAPE"), QStringLiteral("UNION"),
        QStringLiteral("ALL"), QStringLiteral("DISTINCT"), QStringLiteral("HAVING"), QStringLiteral("GROUP"),
        QStringLiteral("ORDER"), QStringLiteral("ASC"), QStringLiteral("DESC"), QStringLiteral("NULLS"),
        QStringLiteral("SET"), QStringLiteral("VALUES"), QStringLiteral("INTO"), QStringLiteral("JOIN"),
        QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("INNER"), QStringLiteral("OUTER"),
        QStringLiteral("CROSS"), QStringLiteral("NATURAL"), QStringLiteral("USING"), QStringLiteral("LIMIT"),
        QStringLiteral("OFFSET"), QStringLiteral("EXISTS"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
        QStringLiteral("DELETE"), QStringLiteral("REPLACE"), QStringLiteral("WITH"), QStringLiteral("OVER"),
        QStringLiteral("PARTITION"), QStringLiteral("ROWS"), QStringLiteral("RANGE"), QStringLiteral("COLLATE"),
        QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"), QStringLiteral("MINUS"), QStringLiteral("RETURNING")};
    return keywords.contains(word.toString().toUpper());
}

// Index of the token closing what opens at `open` (a parenthesis or CASE), or `end`.
qsizetype closing(const Tokens &tokens, qsizetype open, qsizetype end)
{
    const bool isCase = tokens[open].kind == SqlToken::Word;
    int depth = 0, cases = 0;
    for (qsizetype k = open + 1; k < end; ++k) {
        const SqlToken &t = tokens[k];
        // For a parenthesis, the first `)` at depth 0 is the match. For CASE the depth only hides
        // an END inside parentheses, and `cases` counts nested ones: in `CASE WHEN x THEN CASE y
        // WHEN 1 THEN 2 END END` the first END takes it from 1 to 0 and the second returns.
        if (isSymbol(t, u'('))
            ++depth;
        else if (isSymbol(t, u')') && depth-- == 0 && !isCase)
            return k;
        if (isCase && depth == 0) {
            if (isWord(t, QLatin1String("CASE")))
                ++cases;
            else if (isWord(t, QLatin1String("END")) && cases-- == 0)
                return k;
        }
        // Only a CASE gets here with a negative depth: the parenthesis around it closed before its
        // END was found.
        if (depth < 0)
            return end;
    }
    return end;
}

QString rewriteLevel(const Tokens &tokens, qsizetype begin, qsizetype end);

// Blanks and comments gather in `lead` and go with the next unit, so joining all leads and texts
// gives the level back. The order of the branches matters: tested later, CASE would pass as a name
// and OVER as a keyword.
QList<Unit> unitsOf(const Tokens &tokens, qsizetype begin, qsizetype end)
{
    QList<Unit> units;
    QString lead;
    auto push = [&](Unit::Kind kind, QStringView text, bool callable = false) {
        units.append({kind, lead, text.toString(), callable});
        lead.clear();
    };
    for (qsizetype i = begin; i < end; ++i) {
        const SqlToken &t = tokens[i];
        if (!isSignificant(t)) {
            lead += t.text;
        } else if (isSymbol(t, u'(')) {
            // Without a closing token `close` equals `end`: the rest of the level becomes the
            // group's content and nothing is added after it.
            const qsizetype close = closing(tokens, i, end);
            const QString group = u'(' + rewriteLevel(tokens, i + 1, close) + (close < end ? tokens[close].text : QStringView()).toString();
            // Arguments join the name before them, so `f (x)` is one operand. Clearing `callable`
            // makes a second group start its own unit.
            if (!units.isEmpty() && units.last().callable) {
                units.last().text += lead + group;
                units.last().callable = false;
                lead.clear();
            } else {
                push(Unit::Operand, group);
            }
            i = close;
        } else if (isWord(t, QLatin1String("CASE"))) {
            const qsizetype close = closing(tokens, i, end);
            push(Unit::Operand, t.text.toString() + rewriteLevel(tokens, i + 1, close) + (close < end ? tokens[close].text : QStringView()).toString());
            i = close;
        } else if (isWord(t, QLatin1String("OVER")) && !units.isEmpty() && units.last().kind == Unit::Operand) {
            // Joins the window to its call, so that `SUM(x) OVER (...)` is a single operand of
            // `||`.
            units.last().text += lead + t.text.toString();
            units.last().callable = true;
            lead.clear();
        } else if (t.kind == SqlToken::Word && isKeyword(t.text)) {
            push(Unit::Other, t.text);
        } else if (t.kind == SqlToken::Word || t.kind == SqlToken::QuotedName) {
            QString name = t.text.toString();
            // Joins `a.b` or `a.*` into one name, so that this `*` isn't taken for a
            // multiplication.
            while (i + 2 < end && isSymbol(tokens[i + 1], u'.')
                   && (tokens[i + 2].kind == SqlToken::Word || tokens[i + 2].kind == SqlToken::QuotedName || isSymbol(tokens[i + 2], u'*'))) {
                name += tokens[i + 1].text;
                name += tokens[i + 2].text;
                i += 2;
            }
            push(Unit::Operand, name, true);
        } else if (t.kind != SqlToken::Symbol) {
            push(Unit::Operand, t.text);
        } else if (isSymbol(t, u'|') && i + 1 < end && isSymbol(tokens[i + 1], u'|')) {
            push(Unit::Concat, QStringLiteral("||"));
            ++i;
        } else if (isSymbol(t, u'+') || isSymbol(t, u'-')) {
            push(Unit::Additive, t.text);
        } else if (isSymbol(t, u'*') || isSymbol(t, u'/') || isSymbol(t, u'%')) {
            push(Unit::Multiplicative, t.text);
        } else {
            push(Unit::Other, t.text);
        }
    }
    // Blanks or a comment at the very end have no unit to precede, so an empty one carries them.
    if (!lead.isEmpty())
        units.append({Unit::Other, lead, QString()});
    return units;
}

// Leaves out the lead of the first unit; the range must hold at least one unit.
QString joined(const QList<Unit> &units, qsizetype from, qsizetype to)
{
    QString text = units[from].text;
    for (qsizetype k = from + 1; k < to; ++k)
        text += units[k].lead + units[k].text;
    return text;
}

bool isOperator(const Unit &u) { return u.kind == Unit::Additive || u.kind == Unit::Multiplicative; }

// Turns each chain `a || b || c` into one call. As on the server, `||` binds as loosely
// as + and -, so `a + b || c` concatenates a + b, and `a || b * c` concatenates b * c.
void concatenationCalls(QList<Unit> &units)
{
    // A finished call replaces its chain as one operand and the scan goes on after it, which keeps
    // the order left to right: `a || b + c || d` first becomes `korva_concat(a, b) + c || d`, then
    // `korva_concat(korva_concat(a, b) + c, d)`.
    for (qsizetype k = 0; k < units.size(); ++k) {
        if (units[k].kind != Unit::Concat || k == 0 || units[k - 1].kind != Unit::Operand)
            continue;
        // Walks back over operator and operand pairs, then takes in a leading sign: in `x = -a * b
        // || c` the first argument is `-a * b`.
        qsizetype start = k - 1;
        while (start >= 2 && isOperator(units[start - 1]) && units[start - 2].kind == Unit::Operand)
            start -= 2;
        if (start >= 1 && units[start - 1].kind == Unit::Additive && (start == 1 || units[start - 2].kind != Unit::Operand))
            start -= 1;
        QStringList operands{joined(units, start, k)};
        qsizetype next = k;
        while (next < units.size() && units[next].kind == Unit::Concat) {
            const qsizetype from = next + 1;
            // To the right, a sign and an operand with its multiplications belong to the chain,
            // but a following + or - doesn't: `a || b * c + d` gives `korva_concat(a, b * c) + d`.
            qsizetype r = from;
            if (r < units.size() && units[r].kind == Unit::Additive)
                ++r;
            if (r >= units.size() || units[r].kind != Unit::Operand)
                break;
            ++r;
            while (r + 1 < units.size() && units[r].kind == Unit::Multiplicative && units[r + 1].kind == Unit::Operand)
                r += 2;
            operands.append(joined(units, from, r));
            next = r;
        }
        // No operand followed the `||`, so it stays as written.
        if (operands.size() < 2)
            continue;
        const Unit call{Unit::Operand, units[start].lead,
                        QLatin1String(kConcatFunction) + u'(' + operands.join(QStringLiteral(", ")) + u')'};
        units.remove(start, next - start);
        units.insert(start, call);
        k = start;
    }
}

// Whether the text holds "||", "''" or ORDER anywhere, in one look: most loaded statements
// hold none of what the rules rewrite, and are spared tokenizing again.
bool mayNeedServerRules(QStringView sql)
{
    // A hit may be a false one, such as the doubled quote in 'it''s' or a column named order_id;
    // that costs only the tokenizing.
    for (qsizetype i = 0; i + 1 < sql.size(); ++i) {
        const QChar c = sql[i];
        if ((c == u'|' || c == u'\'') && sql[i + 1] == c)
            return true;
        if ((c == u'O' || c == u'o') && sql.mid(i, 5).compare(QLatin1String("ORDER"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Inner levels are rewritten while unitsOf runs, so their chains are already calls when this
// level's own are handled.
QString rewriteLevel(const Tokens &tokens, qsizetype begin, qsizetype end)
{
    QList<Unit> units = unitsOf(tokens, begin, end);
    concatenationCalls(units);
    QString text;
    for (const Unit &u : units)
        text += u.lead + u.text;
    return text;
}

}

QString engineStatement(const QString &oracleSql)
{
    const QString named = translateContractNames(oracleSql);
    if (!mayNeedServerRules(named))
        return named;
    // The tokens are views into `named`, which must outlive them. Both token edits come before
    // rewriteLevel because it returns plain text.
    Tokens tokens = tokenizeSql(named);
    emptyTextAsNull(tokens);
    serverNullOrder(tokens);
    return rewriteLevel(tokens, 0, tokens.size());
}

}
