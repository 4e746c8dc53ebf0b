#include "suitedb/sql_script.h"

#include "suitedb/sql_lexer.h"

namespace suitedb {
namespace {

bool isCommit(const QString &sql)
{
    const QString word = sql.trimmed().toUpper();
    return word == u"COMMIT" || word == u"COMMIT WORK";
}

}

QList<ScriptStatement> splitSqlScript(const QString &script)
{
    QList<ScriptStatement> statements;
    QString current;
    int line = 1;
    int startLine = 0;
    bool atLineStart = true;
    auto finish = [&]() {
        if (startLine > 0 && !isCommit(current))
            statements.append({current.trimmed(), startLine});
        current.clear();
        startLine = 0;
    };
    const QList<SqlToken> tokens = tokenizeSql(script);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const SqlToken &t = tokens[i];
        const bool slashLine = t.text == u"/" && atLineStart
                               && (i + 1 == tokens.size() || (tokens[i + 1].kind == SqlToken::Space && tokens[i + 1].text.startsWith(u'\n'))
                                   || tokens[i + 1].text.startsWith(QLatin1String("\r\n")));
        if (t.kind == SqlToken::Symbol && (t.text == u";" || slashLine)) {
            finish();
        } else if (t.kind != SqlToken::Space && t.kind != SqlToken::Comment) {
            if (startLine == 0)
                startLine = line;
            current += t.text;
        } else if (startLine > 0) {
            current += t.kind == SqlToken::Space ? QStringLiteral(" ") : QString();
        }
        const qsizetype newlines = t.text.count(u'\n');
        line += static_cast<int>(newlines);
        if (newlines > 0)
            atLineStart = t.kind == SqlToken::Space || t.kind == SqlToken::Comment;
        else if (t.kind != SqlToken::Space)
            atLineStart = false;
    }
    finish();
    return statements;
}

}
