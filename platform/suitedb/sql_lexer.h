#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace suitedb {

struct SqlToken {
    enum Kind { Word, QuotedName, String, Number, Parameter, Comment, Space, Symbol };
    Kind kind;
    QStringView text; // into the tokenized text, or into a literal
};

// Splits statement text into tokens; concatenating the texts gives the input back. The
// tokens view into `sql` and must not outlive it.
QList<SqlToken> tokenizeSql(const QString &sql);
QList<SqlToken> tokenizeSql(QString &&) = delete;

// The tokens but blanks and comments, as the statements' readers walk them.
QList<SqlToken> significantTokens(const QString &sql);
QList<SqlToken> significantTokens(QString &&) = delete;

inline bool isWord(const SqlToken &t, QLatin1String word)
{
    return t.kind == SqlToken::Word && t.text.compare(word, Qt::CaseInsensitive) == 0;
}
inline bool isSymbol(const SqlToken &t, char16_t c) { return t.kind == SqlToken::Symbol && t.text.size() == 1 && t.text[0] == c; }
inline bool isName(const SqlToken &t) { return t.kind == SqlToken::Word || t.kind == SqlToken::QuotedName; }

// A name as the suite's server reads it: upper case unless quoted.
QString nameOf(const SqlToken &t);

// Index of the parenthesis closing the one at `open`, or `end` when none does before it.
qsizetype closingParenthesis(const QList<SqlToken> &tokens, qsizetype open, qsizetype end);

// The bind parameter names of a statement, without the colon, in order of first use,
// compared ignoring case as the suite's server does.
QStringList sqlParameterNames(const QString &sql);

}
