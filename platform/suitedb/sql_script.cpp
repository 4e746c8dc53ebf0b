#include "suitedb/sql_script.h"

#include "base/error.h"

#include <QIODevice>
#include <QStringDecoder>
#include <utility>

namespace suitedb {
namespace {

constexpr qint64 kChunkBytes = 1 << 20;

bool isCommit(const QString &sql)
{
    const QString word = sql.toUpper();
    return word == u"COMMIT" || word == u"COMMIT WORK";
}

// Windows-1252 where it differs from Latin-1; the five unassigned bytes keep their code.
QString decodeWindows1252(QByteArrayView bytes)
{
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = b >= 0x80 && b < 0xA0 ? QChar(high[b - 0x80]) : QChar(b);
    }
    return text;
}

QByteArray readChunk(QIODevice &device)
{
    const QByteArray chunk = device.read(kChunkBytes);
    if (chunk.isEmpty() && !device.atEnd())
        throw base::Error(QStringLiteral("Cannot read the script: %1").arg(device.errorString()));
    return chunk;
}

bool isUtf8(QIODevice &device)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    while (!device.atEnd()) {
        const QString text = utf8.decode(readChunk(device)); // decoding happens on conversion
        if (utf8.hasError())
            return false;
    }
    const QString rest = utf8.decode(QByteArrayView());
    return !utf8.hasError();
}

}

void ScriptSplitter::feed(QStringView text)
{
    for (const QChar c : text) {
        switch (state_) {
        case State::Code:
            code(c);
            break;
        case State::Text:
        case State::QuotedName:
            current_ += c;
            if (c == (state_ == State::Text ? u'\'' : u'"'))
                state_ = State::Code; // a doubled quote reopens at once
            break;
        case State::LineComment:
            if (c == u'\n') {
                state_ = State::Code;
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
        blankPending_ = true;
        return;
    }
    if (held_ == u'/' && c == u'*') {
        held_ = QChar();
        state_ = State::BlockComment;
        blankPending_ = true;
        return;
    }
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
    if (startLine_ == 0)
        startLine_ = line_;
    else if (blankPending_)
        current_ += u' ';
    blankPending_ = false;
    current_ += c;
}

void ScriptSplitter::endStatement()
{
    if (startLine_ > 0 && !isCommit(current_))
        done_.append({current_, startLine_});
    current_.clear();
    startLine_ = 0;
    blankPending_ = false;
}

void ScriptSplitter::finish()
{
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

ScriptReader::ScriptReader(QIODevice &device) : device_(device), utf8_(isUtf8(device))
{
    if (!device_.seek(0))
        throw base::Error(QStringLiteral("Cannot read the script: %1").arg(device_.errorString()));
}

bool ScriptReader::next(ScriptStatement &statement)
{
    while (nextReady_ >= ready_.size()) {
        if (ended_)
            return false;
        const QByteArray chunk = readChunk(device_);
        if (chunk.isEmpty()) {
            if (utf8_)
                splitter_.feed(QString(utf8Decoder_.decode(QByteArrayView())));
            splitter_.finish();
            ended_ = true;
        } else {
            splitter_.feed(utf8_ ? QString(utf8Decoder_.decode(chunk)) : decodeWindows1252(chunk));
        }
        ready_ = splitter_.take();
        nextReady_ = 0;
    }
    statement = std::move(ready_[nextReady_++]);
    return true;
}

}
