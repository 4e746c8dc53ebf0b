#pragma once

#include "suitedb/script_encoding.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <string>

class QIODevice;

namespace suitedb {

struct ScriptStatement {
    QString sql;
    int line; // 1-based line where the statement starts
};

// Splits script text into statements at ';' and at SQL*Plus '/' lines, outside quotes and
// comments, as the text arrives in pieces. Comments and runs of blanks outside quotes
// become one space. COMMIT statements are left out: a script loads as one transaction.
class ScriptSplitter {
public:
    void feed(QStringView text);
    // Ends the script: what follows the last separator is a statement too.
    void finish();
    // The statements completed so far, taken out of the splitter.
    QList<ScriptStatement> take();

private:
    enum class State { Code, Text, QuotedName, LineComment, BlockComment, SlashLine };
    void code(QChar c);
    void content(QChar c);
    void endStatement();
    void releaseHeld();

    State state_ = State::Code;
    QChar held_;            // '-' or '/' waiting for the next character to tell a comment
    bool lineHasCode_ = false;
    bool blankPending_ = false;
    int line_ = 1;
    std::u16string current_; // filled a character at a time: a plain buffer, not a QString
    int startLine_ = 0;
    QList<ScriptStatement> done_;
};

QList<ScriptStatement> splitSqlScript(const QString &script);

// Reads a script statement by statement, in one pass, without holding it whole in memory;
// ScriptDecoder decides its encoding.
class ScriptReader {
public:
    // `device` must be open; a pipe will do.
    explicit ScriptReader(QIODevice &device);
    // False at the end of the script.
    bool next(ScriptStatement &statement);

private:
    QIODevice &device_;
    ScriptDecoder decoder_;
    ScriptSplitter splitter_;
    QList<ScriptStatement> ready_;
    qsizetype nextReady_ = 0;
    bool ended_ = false;
};

}
