/*
 * Cuts statement text into tokens in one pass from left to right. The pass has no failure case: an
 * unclosed quote or block comment runs to the end of the text, and a character that fits no other
 * kind becomes a Symbol of its own. The remaining functions work on the resulting list, so text
 * inside strings and comments can no longer be mistaken for parameters, names or parentheses.
 */
#include "suitedb/sql_lexer.h"

namespace suitedb {
namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isWordPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

// Index just past a run that ends with `close`, doubled closers being escapes.
qsizetype skipQuoted(const QString &s, qsizetype i, QChar close)
{
    // Steps over the opening quote first. In 'it''s' the pair in the middle is jumped as one, so
    // the run ends after the last quote.
    ++i;
    while (i < s.size()) {
        if (s[i] == close) {
            if (i + 1 < s.size() && s[i + 1] == close) { i += 2; continue; }
            return i + 1;
        }
        ++i;
    }
    return s.size();
}

}

QList<SqlToken> tokenizeSql(const QString &s)
{
    QList<SqlToken> tokens;
    tokens.reserve(s.size() / 4); // a statement's tokens average more than three characters
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        qsizetype end = i + 1;
        SqlToken::Kind kind = SqlToken::Symbol;
        if (c.isSpace()) {
            while (end < s.size() && s[end].isSpace()) ++end;
            kind = SqlToken::Space;
        } else if (c == u'-' && i + 1 < s.size() && s[i + 1] == u'-') {
            // The newline stays out of the comment and begins the next Space token.
            end = s.indexOf(u'\n', i);
            end = end < 0 ? s.size() : end;
            kind = SqlToken::Comment;
        } else if (c == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
            end = s.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? s.size() : end + 2;
            kind = SqlToken::Comment;
        } else if (c == u'\'') {
            end = skipQuoted(s, i, u'\'');
            kind = SqlToken::String;
        } else if (c == u'"') {
            end = skipQuoted(s, i, u'"');
            kind = SqlToken::QuotedName;
        } else if (c == u':' && i + 1 < s.size() && isWordStart(s[i + 1])) {
            // A colon counts only before a letter or underscore: :1 gives the Symbol : and the
            // Number 1.
            end = i + 2;
            while (end < s.size() && isWordPart(s[end])) ++end;
            kind = SqlToken::Parameter;
        } else if (isWordStart(c)) {
            while (end < s.size() && isWordPart(s[end])) ++end;
            kind = SqlToken::Word;
        } else if (c.isDigit()) {
            while (end < s.size() && (s[end].isDigit() || s[end] == u'.')) ++end;
            // Signs and exponents are not part of a number: -1.5e3 gives Symbol -, Number 1.5 and
            // Word e3.
            kind = SqlToken::Number;
        }
        tokens.append({kind, QStringView(s).mid(i, end - i)});
        i = end;
    }
    return tokens;
}

QList<SqlToken> significantTokens(const QString &sql)
{
    QList<SqlToken> tokens;
    for (const SqlToken &t : tokenizeSql(sql)) {
        if (t.kind != SqlToken::Space && t.kind != SqlToken::Comment)
            tokens.append(t);
    }
    return tokens;
}

QString nameOf(const SqlToken &t)
{
    return t.kind == SqlToken::QuotedName ? t.text.mid(1, t.text.size() - 2).toString() : t.text.toString().toUpper();
}

qsizetype closingParenthesis(const QList<SqlToken> &tokens, qsizetype open, qsizetype end)
{
    int depth = 0;
    for (qsizetype k = open; k < end; ++k) {
        // tokens[open] must be the opening parenthesis, which lifts depth to 1. For (a(b)) depth
        // goes 1, 2, 1, 0, and the last is the match.
        depth += isSymbol(tokens[k], u'(') ? 1 : (isSymbol(tokens[k], u')') ? -1 : 0);
        if (depth == 0)
            return k;
    }
    return end;
}

QStringList sqlParameterNames(const QString &sql)
{
    QStringList names;
    for (const SqlToken &t : tokenizeSql(sql)) {
        if (t.kind != SqlToken::Parameter)
            continue;
        const QString name = t.text.mid(1).toString();
        // The first spelling wins: :Id followed by :ID gives the single name Id.
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

}
