/*
 * Turns script text into statements with a state machine whose whole progress lives in members, so
 * a quote, comment or separator may be cut between two calls of feed. Characters outside quotes
 * and comments go through code(), which passes what belongs to a statement to content() and closes
 * it with endStatement(). ScriptReader drives the machine with decoded chunks and hands out one
 * finished statement at a time. finish() has to follow the last feed(), or a statement without a
 * separator after it stays behind.
 */
#include "suitedb/sql_script.h"

#include "base/error.h"

#include <QIODevice>
#include <utility>

namespace suitedb {
namespace {

constexpr qint64 kChunkBytes = 1 << 20;

bool isCommit(QStringView sql)
{
    // Two fixed spellings are enough, because blanks were already reduced: a COMMIT and WORK on
    // separate lines arrive here with one space between them.
    return sql.compare(u"COMMIT", Qt::CaseInsensitive) == 0 || sql.compare(u"COMMIT WORK", Qt::CaseInsensitive) == 0;
}

// An empty answer is the end of the script: a pipe knows no end before it.
QByteArray readChunk(QIODevice &device)
{
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    const qint64 read = device.read(chunk.data(), chunk.size());
    if (read < 0)
        throw base::Error(QStringLiteral("Não foi possível ler o script: %1").arg(device.errorString()));
    chunk.resize(read);
    return chunk;
}

// A character that only ever becomes part of the statement where it stands in code.
bool isPlainCode(QChar c)
{
    // '*' may pass as plain because it matters only right after a held '/', and feed() takes no
    // run while a character is held.
    return !c.isSpace() && c != u';' && c != u'/' && c != u'-' && c != u'\'' && c != u'"';
}

}

void ScriptSplitter::feed(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (state_) {
        case State::Code:
            if (held_.isNull() && isPlainCode(c)) {
                // Most of a data script: copied a run at a time, not a character at a time.
                qsizetype end = i + 1;
                while (end < text.size() && isPlainCode(text[end]))
                    ++end;
                lineHasCode_ = true;
                // The first character settles the start line and any pending blank, so the rest of
                // the run can be appended raw. A run holds no newline, so skipping the line count
                // below loses nothing.
                content(c);
                current_.append(reinterpret_cast<const char16_t *>(text.utf16()) + i + 1, end - i - 1);
                i = end - 1;
                continue;
            }
            code(c);
            break;
        case State::Text:
        case State::QuotedName:
            current_ += c.unicode();
            if (c == (state_ == State::Text ? u'\'' : u'"'))
                state_ = State::Code; // a doubled quote reopens at once
            break;
        case State::LineComment:
            if (c == u'\n') {
                state_ = State::Code;
                // The newline is handled as code too, so that a '/' first on the next line can be
                // a separator.
                code(c);
            }
            break;
        case State::BlockComment:
            if (held_ == u'*' && c == u'/') {
                state_ = State::Code;
                held_ = QChar();
            } else {
                held_ = c == u'*' ? c : QChar();
            }
            break;
        case State::SlashLine:
            if (c == u'\n') {
                // Only blanks followed the slash on its line, so it was a separator and is itself
                // dropped.
                endStatement();
                state_ = State::Code;
                code(c);
            } else if (c != u' ' && c != u'\t' && c != u'\r') {
                state_ = State::Code;
                held_ = u'/';
                lineHasCode_ = true;
                code(c);
            }
            break;
        }
        if (c == u'\n')
            ++line_;
    }
}

void ScriptSplitter::code(QChar c)
{
    if (held_ == u'-' && c == u'-') {
        held_ = QChar();
        state_ = State::LineComment;
        // A comment separates words as a blank does: a--x, a newline and b become "a b".
        blankPending_ = true;
        return;
    }
    if (held_ == u'/' && c == u'*') {
        held_ = QChar();
        state_ = State::BlockComment;
        blankPending_ = true;
        return;
    }
    // The held character turned out to be an operator and must be written before the current one
    // is handled; otherwise a ';' would close the statement without it.
    releaseHeld();
    if (c == u'\n') {
        lineHasCode_ = false;
        blankPending_ = true;
    } else if (c.isSpace()) {
        blankPending_ = true;
    } else if (c == u';') {
        lineHasCode_ = true;
        endStatement();
    } else if (c == u'/' && !lineHasCode_) {
        state_ = State::SlashLine;
    } else if (c == u'-' || c == u'/') {
        held_ = c;
        lineHasCode_ = true;
    } else {
        lineHasCode_ = true;
        content(c);
        if (c == u'\'')
            state_ = State::Text;
        else if (c == u'"')
            state_ = State::QuotedName;
    }
}

void ScriptSplitter::releaseHeld()
{
    if (held_.isNull())
        return;
    const QChar c = held_;
    held_ = QChar();
    content(c);
}

void ScriptSplitter::content(QChar c)
{
    // startLine_ is 0 while the statement is empty, so leading blanks are dropped. Trailing ones
    // are dropped too, as a pending blank is written only when more content follows.
    if (startLine_ == 0)
        startLine_ = line_;
    else if (blankPending_)
        current_ += u' ';
    blankPending_ = false;
    current_ += c.unicode();
}

void ScriptSplitter::endStatement()
{
    const QStringView sql(current_.data(), static_cast<qsizetype>(current_.size()));
    // An empty statement leaves no entry, so a ';' followed by a '/' line ends one statement, not
    // two.
    if (startLine_ > 0 && !isCommit(sql))
        done_.append({sql.toString(), startLine_});
    current_.clear();
    startLine_ = 0;
    blankPending_ = false;
}

void ScriptSplitter::finish()
{
    // In a block comment held_ is a star of the comment and must not reach the statement. A '/'
    // line that ends the script without a newline is still waiting in SlashLine and simply ends
    // the statement.
    if (state_ == State::Code)
        releaseHeld();
    endStatement();
    state_ = State::Code;
}

QList<ScriptStatement> ScriptSplitter::take() { return std::exchange(done_, {}); }

QList<ScriptStatement> splitSqlScript(const QString &script)
{
    ScriptSplitter splitter;
    splitter.feed(script);
    splitter.finish();
    return splitter.take();
}

ScriptReader::ScriptReader(QIODevice &device) : device_(device) {}

bool ScriptReader::next(ScriptStatement &statement)
{
    // One chunk may complete no statement at all, so reading goes on until one is ready or the
    // script ends.
    while (nextReady_ >= ready_.size()) {
        if (ended_)
            return false;
        const QByteArray chunk = readChunk(device_);
        if (chunk.isEmpty()) {
            // The decoder's remaining text has to reach the splitter before the splitter is told
            // that the script is over.
            splitter_.feed(decoder_.finish());
            splitter_.finish();
            ended_ = true;
        } else {
            splitter_.feed(decoder_.decode(chunk));
        }
        ready_ = splitter_.take();
        nextReady_ = 0;
    }
    statement = std::move(ready_[nextReady_++]);
    return true;
}

}
