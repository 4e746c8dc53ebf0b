#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace suitedb {

// Decodes a script as its bytes arrive and decides its encoding on the way: valid UTF-8 is
// UTF-8; bytes above 0x7F of which none starts a valid UTF-8 sequence are Windows-1252;
// both in one file are refused, naming the line of the first byte that is not UTF-8. A NUL
// byte, which no script text has, is UTF-16's mark and refused as that.
// Until the first byte above 0x7F the text is ASCII, which both read alike, so one pass
// is enough and nothing read needs reading again.
class ScriptDecoder {
public:
    QString decode(QByteArrayView bytes);
    // The end of the script: a sequence left open there is not UTF-8.
    QString finish();

private:
    enum class Encoding { Undecided, Utf8, Windows1252 };
    // Scans complete characters of `pending_`; returns how many bytes they take.
    qsizetype scan(bool atEnd);
    void invalidByte();
    [[noreturn]] void refuseWideEncoding();
    void validSequence();
    QString take(qsizetype bytes);

    Encoding encoding_ = Encoding::Undecided;
    QByteArray pending_; // bytes not decoded yet: at most an unfinished sequence between calls
    int line_ = 1;
    int firstInvalidLine_ = 0;
};

}
