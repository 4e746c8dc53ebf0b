/*
 * Infers the type of a result column from the query's tokens alone, without running it.
 * computedColumnType takes the select list of the first SELECT, drops the item's alias and hands
 * the rest to typeOf, which settles expressions with operators and passes a single operand on to
 * operandType. Calls, CASE and subqueries lead back into typeOf one level deeper; a plain name is
 * looked up among the contract's columns and then among the statement's own select items. An empty
 * string means text or unknown throughout.
 */
#include "suitedb/computed_types.h"

#include "suitedb/schema.h"
#include "suitedb/sql_lexer.h"

#include <QHash>
#include <QSet>
#include <utility>

namespace suitedb {
namespace {

using Tokens = QList<SqlToken>;

// A half-open stretch of token indexes: `end` is the first token not included.
struct Range {
    qsizetype begin;
    qsizetype end;
    bool isEmpty() const { return begin >= end; }
};

const QString kNumber = QStringLiteral("NUMBER");
const QString kDate = QStringLiteral("DATE");
// Bounds the recursion. A name that is no contract column and is selected under its own name, as X
// in SELECT X FROM (SELECT X FROM T), would otherwise lead back to itself without end.
constexpr int kMaxDepth = 8;

class Statement {
public:
    explicit Statement(const QString &sql) : sql_(sql), tokens_(significantTokens(sql_)) {}

    // The first SELECT in the text decides, so in a union that starts with one the first branch
    // gives the types.
    QList<Range> outerItems() const
    {
        for (qsizetype i = 0; i < tokens_.size(); ++i) {
            if (isWord(tokens_[i], QLatin1String("SELECT")))
                return itemsAfter(i);
        }
        return {};
    }

    QString typeOf(Range r, int depth) const
    {
        if (r.isEmpty() || depth > kMaxDepth)
            return {};
        qsizetype firstOperator = -1;
        bool concatenates = false;
        int level = 0;
        for (qsizetype k = r.begin; k < r.end; ++k) {
            const SqlToken &t = tokens_[k];
            // Operators inside parentheses belong to an inner expression: in SUM(A - B) the minus
            // is not seen here, and the whole is treated as a call.
            level += isSymbol(t, u'(') ? 1 : (isSymbol(t, u')') ? -1 : 0);
            if (level != 0 || k == r.begin)
                continue;
            // One bar outside parentheses is enough to recognise the || operator.
            concatenates = concatenates || isSymbol(t, u'|');
            const bool arithmetic = isSymbol(t, u'+') || isSymbol(t, u'-') || isSymbol(t, u'*') || isSymbol(t, u'/');
            if (arithmetic && firstOperator < 0)
                firstOperator = k;
        }
        // Concatenation outranks arithmetic: whatever else the expression computes, its result is
        // text.
        if (concatenates)
            return {};
        // Only the part left of the first operator is examined. SYSDATE + 1 / 24 is a DATE because
        // SYSDATE is; anything else on the left, even a name of unknown type, makes the result a
        // NUMBER.
        if (firstOperator >= 0)
            return typeOf({r.begin, firstOperator}, depth + 1) == kDate ? kDate : kNumber;
        return operandType(r, depth);
    }

    // The type of a select item named `name` anywhere in the statement (an inline view's column).
    // Kept per name and depth: a name used in every branch of a union is otherwise looked up
    // again from each of them, at every depth.
    QString namedItemType(const QString &name, int depth) const
    {
        // The depth belongs to the key because the answer depends on it: a search begun near the
        // limit may give up where one begun higher finds the type.
        const auto key = std::make_pair(name, depth);
        if (const auto known = namedTypes_.constFind(key); known != namedTypes_.cend())
            return *known;
        const QString type = searchNamedItemType(name, depth);
        // An empty answer is kept too, so an unknown name is searched only once per depth.
        namedTypes_.insert(key, type);
        return type;
    }

    // Goes through the select list of every SELECT, nested ones included, for an item whose last
    // token is the name, be it an alias or the column itself. A match without a type does not stop
    // the search, so a later union branch can still supply one.
    QString searchNamedItemType(const QString &name, int depth) const
    {
        for (qsizetype i = 0; i < tokens_.size(); ++i) {
            if (!isWord(tokens_[i], QLatin1String("SELECT")))
                continue;
            for (const Range &item : itemsAfter(i)) {
                if (item.isEmpty() || !isName(tokens_[item.end - 1]) || nameOf(tokens_[item.end - 1]) != name)
                    continue;
                if (const QString type = typeOf(withoutAlias(item), depth + 1); !type.isEmpty())
                    return type;
            }
        }
        return {};
    }

    // Drops a trailing alias, with or without AS, so that the alias is not taken for part of the
    // expression.
    Range withoutAlias(Range item) const
    {
        if (item.end - item.begin < 2 || !isName(tokens_[item.end - 1]))
            return item;
        const SqlToken &before = tokens_[item.end - 2];
        if (isWord(before, QLatin1String("AS")))
            return {item.begin, item.end - 2};
        // Without AS, the last name is an alias only if the token before it can end an expression.
        // In SUM(X) TOTAL the parenthesis can, so TOTAL goes; in L.PESO the dot cannot, so PESO
        // stays.
        const bool endsExpression = isName(before) || before.kind == SqlToken::String || before.kind == SqlToken::Number
                                    || before.kind == SqlToken::Parameter || isSymbol(before, u')');
        return endsExpression ? Range{item.begin, item.end - 1} : item;
    }

private:
    // Pieces of `r` separated by commas outside parentheses.
    QList<Range> split(Range r) const
    {
        QList<Range> parts;
        int depth = 0;
        qsizetype start = r.begin;
        for (qsizetype k = r.begin; k < r.end; ++k) {
            depth += isSymbol(tokens_[k], u'(') ? 1 : (isSymbol(tokens_[k], u')') ? -1 : 0);
            if (depth == 0 && isSymbol(tokens_[k], u',')) {
                parts.append({start, k});
                start = k + 1;
            }
        }
        // The last piece is added even when empty, so the result has at least one range and
        // callers must expect empty ones.
        parts.append({start, r.end});
        return parts;
    }

    // The select list that follows the SELECT at index `select`, cut into its items.
    QList<Range> itemsAfter(qsizetype select) const
    {
        qsizetype begin = select + 1;
        if (begin < tokens_.size() && (isWord(tokens_[begin], QLatin1String("DISTINCT")) || isWord(tokens_[begin], QLatin1String("ALL"))))
            ++begin;
        int depth = 0;
        qsizetype end = begin;
        for (; end < tokens_.size(); ++end) {
            const SqlToken &t = tokens_[end];
            depth += isSymbol(t, u'(') ? 1 : (isSymbol(t, u')') ? -1 : 0);
            // The list ends at its own FROM, or at the parenthesis that closes a subquery. A FROM
            // inside parentheses, as in EXTRACT(YEAR FROM D), does not end it.
            if (depth < 0 || (depth == 0 && isWord(t, QLatin1String("FROM"))))
                break;
        }
        return split({begin, end});
    }

    // Types an expression without operators of its own by looking at its first token. The range
    // must not be empty, which typeOf has checked.
    QString operandType(Range r, int depth) const
    {
        const SqlToken &first = tokens_[r.begin];
        if (first.kind == SqlToken::Number)
            return kNumber;
        if (isSymbol(first, u'(')) {
            const Range inner{r.begin + 1, closingParenthesis(tokens_, r.begin, r.end)};
            // A scalar subquery has the type of its first select item; any other parenthesis has
            // the type of its content.
            if (!inner.isEmpty() && isWord(tokens_[inner.begin], QLatin1String("SELECT"))) {
                const QList<Range> items = itemsAfter(inner.begin);
                return items.isEmpty() ? QString() : typeOf(withoutAlias(items.first()), depth + 1);
            }
            return typeOf(inner, depth + 1);
        }
        if (isWord(first, QLatin1String("CASE")))
            return caseType(r, depth);
        if (!isName(first))
            return {};
        qsizetype k = r.begin;
        QString chain = nameOf(first);
        // Gathers a dotted name such as KORVA.PKG_KORVA.GET_EMPRESA, leaving k on its last part so
        // that the next token tells a call from a column.
        while (k + 2 < r.end && isSymbol(tokens_[k + 1], u'.') && isName(tokens_[k + 2])) {
            chain += u'.' + nameOf(tokens_[k + 2]);
            k += 2;
        }
        if (k + 1 < r.end && isSymbol(tokens_[k + 1], u'('))
            return callType(chain, split({k + 2, closingParenthesis(tokens_, k + 1, r.end)}), depth);
        if (chain == u"SYSDATE")
            return kDate;
        if (chain == u"KORVA.PKG_KORVA.GET_EMPRESA")
            return kNumber;
        // Table aliases are not resolved: the column's own name is what the contract is asked for.
        const QString column = chain.section(u'.', -1);
        const QString declared = contractColumnType(column);
        // The prefix also covers declarations with a precision, such as NUMBER(10,2).
        if (declared.startsWith(kNumber))
            return kNumber;
        if (declared == kDate)
            return kDate;
        // A column declared with another type ends the search as text; only a name the contract
        // does not know is sought among the select items.
        return declared.isEmpty() ? namedItemType(column, depth) : QString();
    }

    QString callType(const QString &function, const QList<Range> &arguments, int depth) const
    {
        // These give a number whatever their arguments are, so the arguments are not examined.
        static const QSet<QString> numbers{QStringLiteral("SUM"), QStringLiteral("AVG"), QStringLiteral("COUNT"),
                                           QStringLiteral("ABS"), QStringLiteral("LENGTH"), QStringLiteral("INSTR"),
                                           QStringLiteral("MOD"), QStringLiteral("POWER"), QStringLiteral("SIGN"),
                                           QStringLiteral("FLOOR"), QStringLiteral("CEIL"), QStringLiteral("ROW_NUMBER"),
                                           QStringLiteral("RANK"), QStringLiteral("DENSE_RANK"),
                                           QStringLiteral("KORVA.PERMISSAO_EMPRESA"),
                                           QStringLiteral("KORVA.PKG_KORVA.GET_EMPRESA")};
        // These pass on one of their arguments, so they share its type.
        static const QSet<QString> likeFirst{QStringLiteral("MIN"), QStringLiteral("MAX"), QStringLiteral("NVL"),
                                             QStringLiteral("COALESCE"), QStringLiteral("GREATEST"),
                                             QStringLiteral("LEAST"), QStringLiteral("NULLIF")};
        // A missing argument counts as unknown, so a malformed call does not read past the list.
        auto argument = [&](int n) { return n < arguments.size() ? typeOf(arguments[n], depth + 1) : QString(); };
        if (numbers.contains(function))
            return kNumber;
        if (function == u"TO_DATE")
            return kDate;
        // Both also work on dates: TRUNC(SYSDATE) stays a DATE, and everything else is a NUMBER.
        if (function == u"ROUND" || function == u"TRUNC")
            return argument(0) == kDate ? kDate : kNumber;
        // In DECODE(value, search, result, ...) the third argument is the first possible result.
        if (function == u"DECODE")
            return argument(2);
        if (!likeFirst.contains(function))
            return {};
        const QString first = argument(0);
        // When the first argument tells nothing, the fallback may: NVL(X, 0) with an unknown X is
        // a NUMBER.
        return first.isEmpty() && (function == u"NVL" || function == u"COALESCE") ? argument(1) : first;
    }

    // The type of the first THEN branch.
    QString caseType(Range r, int depth) const
    {
        int level = 0;
        for (qsizetype k = r.begin + 1; k < r.end; ++k) {
            level += isSymbol(tokens_[k], u'(') ? 1 : (isSymbol(tokens_[k], u')') ? -1 : 0);
            if (level != 0 || !isWord(tokens_[k], QLatin1String("THEN")))
                continue;
            // The branch runs to the next WHEN, ELSE or END outside parentheses: CASE WHEN A = 1
            // THEN PESO * 2 ELSE 0 END is typed by PESO * 2.
            qsizetype end = k + 1;
            for (int inner = 0; end < r.end; ++end) {
                inner += isSymbol(tokens_[end], u'(') ? 1 : (isSymbol(tokens_[end], u')') ? -1 : 0);
                if (inner == 0 && (isWord(tokens_[end], QLatin1String("WHEN")) || isWord(tokens_[end], QLatin1String("ELSE"))
                                   || isWord(tokens_[end], QLatin1String("END"))))
                    break;
            }
            return typeOf({k + 1, end}, depth + 1);
        }
        return {};
    }

    // Must stay declared before tokens_, which the constructor builds from this copy.
    QString sql_; // what the tokens view
    Tokens tokens_;
    // Mutable because the const lookups fill it; it lives as long as the statement, so answers
    // never mix between queries.
    mutable QHash<std::pair<QString, int>, QString> namedTypes_;
};

}

// Columns count from 0; an index outside the select list gives an empty type.
QString computedColumnType(const QString &oracleSql, int column)
{
    const Statement statement(oracleSql);
    const QList<Range> items = statement.outerItems();
    if (column < 0 || column >= items.size())
        return {};
    return statement.typeOf(statement.withoutAlias(items[column]), 0);
}

}
