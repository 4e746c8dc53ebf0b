/*
 * Splits an INSERT whose VALUES are plain literals into a shape with placeholders and the list of
 * values, so that rows differing only in their values share one shape. INSERT INTO t (a, b) VALUES
 * (1, 'x') gives the shape INSERT INTO t (a, b) VALUES (?, ?) and the values 1 and x. A cursor
 * moves forward through the tokens, and the literal readers take from it as many as they need. A
 * statement of any other form gives no result instead of an error.
 */
#include "suitedb/values_insert.h"

#include "base/error.h"
#include "suitedb/oracle_date.h"
#include "suitedb/sql_lexer.h"

namespace suitedb {
namespace {

// The tokens that carry meaning, blanks and comments left out.
class Cursor {
public:
    // Keeps a reference, so the token list must outlive the cursor.
    explicit Cursor(const QList<SqlToken> &tokens) : tokens_(tokens) {}
    const SqlToken *next()
    {
        while (at_ < tokens_.size() && (tokens_[at_].kind == SqlToken::Space || tokens_[at_].kind == SqlToken::Comment))
            ++at_;
        return at_ < tokens_.size() ? &tokens_[at_++] : nullptr;
    }
    bool nextIs(SqlToken::Kind kind, QStringView text)
    {
        // The token is consumed even when it does not match. There is no way back, so callers give
        // up after a mismatch.
        const SqlToken *t = next();
        return t && t->kind == kind && t->text.compare(text, Qt::CaseInsensitive) == 0;
    }

private:
    const QList<SqlToken> &tokens_;
    qsizetype at_ = 0;
};

// A quoted literal's text, doubled quotes undone; nothing when the quotes do not close.
std::optional<QString> unquoted(QStringView literal)
{
    // The size test keeps a lone quote from passing as both the opening and the closing one.
    if (literal.size() < 2 || !literal.endsWith(u'\''))
        return std::nullopt;
    const QStringView inner = literal.mid(1, literal.size() - 2);
    QString text;
    text.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size(); ++i) {
        // A quote inside must be followed by its double, and the step to the second one leaves a
        // single quote to copy: it''s becomes it's. In the unclosed 'a'' the last quote is taken
        // as the closer, the one before it has no partner, and the literal is refused.
        if (inner[i] == u'\'' && (++i >= inner.size() || inner[i] != u'\''))
            return std::nullopt;
        text += inner[i];
    }
    return text;
}

std::optional<QVariant> number(QStringView digits, bool negative)
{
    bool ok = false;
    if (!digits.contains(u'.')) {
        // The sign is applied after the conversion, so the digits alone must fit:
        // 9223372036854775808 is refused even behind a minus.
        const qint64 value = digits.toLongLong(&ok);
        if (ok)
            return QVariant::fromValue<qint64>(negative ? -value : value);
        return std::nullopt; // too large for an integer: the engine decides
    }
    // The tokenizer also accepts 1.2.3 as one Number; the conversion fails on it and no value
    // results.
    const double value = digits.toDouble(&ok);
    return ok ? std::optional<QVariant>(negative ? -value : value) : std::nullopt;
}

// TO_DATE('text', 'format'), after its name.
std::optional<QVariant> date(Cursor &cursor)
{
    if (!cursor.nextIs(SqlToken::Symbol, u"("))
        return std::nullopt;
    const SqlToken *text = cursor.next();
    if (!text || text->kind != SqlToken::String || !cursor.nextIs(SqlToken::Symbol, u","))
        return std::nullopt;
    const SqlToken *format = cursor.next();
    if (!format || format->kind != SqlToken::String || !cursor.nextIs(SqlToken::Symbol, u")"))
        return std::nullopt;
    const auto textValue = unquoted(text->text), formatValue = unquoted(format->text);
    if (!textValue || !formatValue)
        return std::nullopt;
    try {
        return QVariant(oracleDateToStored(*textValue, *formatValue));
    } catch (const base::Error &) {
        // A date that does not convert only means that the statement is not split; the error is
        // not reported from here.
        return std::nullopt;
    }
}

// One literal value; `t` is its first token.
std::optional<QVariant> literal(const SqlToken *t, Cursor &cursor)
{
    if (!t)
        return std::nullopt;
    switch (t->kind) {
    case SqlToken::Number:
        return number(t->text, false);
    case SqlToken::String:
        if (const auto text = unquoted(t->text))
            return QVariant(*text);
        return std::nullopt;
    case SqlToken::Symbol:
        if (t->text == u"-" || t->text == u"+") {
            // The tokenizer keeps signs apart from digits, and blanks between the two are skipped,
            // so - 5 is read as -5.
            const SqlToken *digits = cursor.next();
            if (digits && digits->kind == SqlToken::Number)
                return number(digits->text, t->text == u"-");
        }
        return std::nullopt;
    case SqlToken::Word:
        // NULL is an empty QVariant inside a filled optional, which differs from nullopt, the sign
        // that no literal was found.
        if (t->text.compare(u"NULL", Qt::CaseInsensitive) == 0)
            return QVariant();
        if (t->text.compare(u"TO_DATE", Qt::CaseInsensitive) == 0)
            return date(cursor);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

}

std::optional<ValuesInsert> splitValuesInsert(const QString &sql)
{
    const QList<SqlToken> tokens = tokenizeSql(sql);
    Cursor cursor(tokens);
    if (!cursor.nextIs(SqlToken::Word, u"INSERT") || !cursor.nextIs(SqlToken::Word, u"INTO"))
        return std::nullopt;
    // The table and its column list, as written, up to VALUES.
    const SqlToken *t = cursor.next();
    // Only names and the four marks . ( ) , may stand before VALUES. INSERT INTO t SELECT a FROM b
    // passes this test word by word, but reaches the end without VALUES and is refused below. A
    // quoted "VALUES" is a name and does not stop the loop.
    while (t && !(t->kind == SqlToken::Word && t->text.compare(u"VALUES", Qt::CaseInsensitive) == 0)) {
        const bool name = t->kind == SqlToken::Word || t->kind == SqlToken::QuotedName;
        if (!name && !(t->kind == SqlToken::Symbol && QStringView(u".(),").contains(t->text)))
            return std::nullopt;
        t = cursor.next();
    }
    if (!t || !cursor.nextIs(SqlToken::Symbol, u"("))
        return std::nullopt;
    ValuesInsert insert;
    // The tokens view into sql, so the pointer difference is the offset of VALUES: 14 in INSERT
    // INTO t VALUES (1). What stands before it is kept as written, blanks and comments included,
    // so texts that differ there have different shapes.
    insert.shape = sql.left(t->text.data() - sql.constData()) + QStringLiteral("VALUES (");
    for (;;) {
        const auto value = literal(cursor.next(), cursor);
        if (!value)
            return std::nullopt;
        insert.shape += insert.values.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        insert.values.append(*value);
        // This also refuses expressions: in 1 + 2 the plus stands where a comma or parenthesis
        // must, and in 1e5 the Word e5 does.
        const SqlToken *separator = cursor.next();
        if (!separator || separator->kind != SqlToken::Symbol)
            return std::nullopt;
        if (separator->text == u")")
            break;
        if (separator->text != u",")
            return std::nullopt;
    }
    // Nothing but blanks and comments may follow the list; even a closing semicolon makes the
    // statement unfit.
    if (cursor.next())
        return std::nullopt;
    insert.shape += u')';
    return insert;
}

}
