#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace suitedb {

struct SqlToken {
    enum Kind { Word, QuotedName, String, Number, Parameter, Comment, Space, Symbol };
    Kind kind;
    QString text;
};

// Splits statement text into tokens; concatenating the texts gives the input back.
QList<SqlToken> tokenizeSql(const QString &sql);

// The bind parameter names of a statement, without the colon, in order of first use,
// compared ignoring case as the suite's server does.
QStringList sqlParameterNames(const QString &sql);

}
