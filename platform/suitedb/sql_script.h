#pragma once

#include <QList>
#include <QString>
#include <QStringDecoder>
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

// Reads a script file statement by statement without holding it whole in memory. The
// bytes are UTF-8, or Windows-1252 when they are not valid UTF-8.
class ScriptReader {
public:
    // `device` must be open and seekable: the encoding is decided by a first reading.
    explicit ScriptReader(QIODevice &device);
    // False at the end of the script.
    bool next(ScriptStatement &statement);

private:
    QIODevice &device_;
    bool utf8_;
    QStringDecoder utf8Decoder_{QStringConverter::Utf8};
    ScriptSplitter splitter_;
    QList<ScriptStatement> ready_;
    qsizetype nextReady_ = 0;
    bool ended_ = false;
};

}
