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

// The bind parameter names of a statement, without the colon, in order of first use,
// compared ignoring case as the suite's server does.
QStringList sqlParameterNames(const QString &sql);

}
