/*
 * Turns script bytes into text while they arrive in chunks that may cut a character anywhere. New
 * bytes join pending_, scan walks over whole characters and settles the encoding, and take decodes
 * just the scanned part and keeps the rest for the next call. Text returned before the decision
 * was pure ASCII, so the later choice cannot make it wrong.
 */
#include "suitedb/script_encoding.h"

#include "base/error.h"
#include "base/windows1252.h"

namespace suitedb {
namespace {

// The length of the valid UTF-8 sequence that starts at `i`, 0 when none does, -1 when the
// bytes end before it could tell.
int sequenceLength(const QByteArray &bytes, qsizetype i)
{
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range, narrower after some leads
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80; // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The bytes are checked in order, so -1 means that those present still fit. E2 82 AC gives 3,
    // E2 82 alone gives -1, and E9 20 gives 0 at once.
    for (int k = 1; k < length; ++k) {
        if (i + k >= bytes.size())
            return -1;
        const unsigned char next = byte(i + k);
        if (k == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF))
            return 0;
    }
    return length;
}

}

QString ScriptDecoder::decode(QByteArrayView bytes)
{
    pending_.append(bytes);
    return take(scan(false));
}

QString ScriptDecoder::finish() { return take(scan(true)); }

qsizetype ScriptDecoder::scan(bool atEnd)
{
    qsizetype i = 0;
    while (i < pending_.size()) {
        const unsigned char c = static_cast<unsigned char>(pending_[i]);
        if (c == 0)
            refuseWideEncoding();
        if (c < 0x80) {
            line_ += c == '\n';
            ++i;
            continue;
        }
        const int length = sequenceLength(pending_, i);
        // Stopping at the lead byte leaves the open sequence, three bytes at most, in pending_ for
        // the next chunk. At the end of the script it counts as invalid instead.
        if (length < 0 && !atEnd)
            break;
        if (length > 0) {
            validSequence();
            i += length;
        } else {
            // Advances by one byte only, since the next one may start a valid sequence.
            invalidByte();
            ++i;
        }
    }
    return i;
}

void ScriptDecoder::refuseWideEncoding()
{
    throw base::Error(QStringLiteral("linha %1: o script tem bytes nulos: está gravado em UTF-16 (ou outra codificação de "
                                     "mais de um byte por letra); grave-o em UTF-8 ou Windows-1252")
                          .arg(line_));
}

void ScriptDecoder::invalidByte()
{
    // Kept from the first invalid byte onwards, because a mixture may show up many lines later.
    if (firstInvalidLine_ == 0)
        firstInvalidLine_ = line_;
    if (encoding_ == Encoding::Undecided)
        encoding_ = Encoding::Windows1252;
    else if (encoding_ == Encoding::Utf8)
        throw base::Error(QStringLiteral("linha %1: o script mistura UTF-8 e Windows-1252 (o primeiro byte que não é UTF-8 "
                                         "está nesta linha); grave-o todo numa só codificação")
                              .arg(firstInvalidLine_));
}

void ScriptDecoder::validSequence()
{
    if (encoding_ == Encoding::Undecided)
        encoding_ = Encoding::Utf8;
    else if (encoding_ == Encoding::Windows1252) {
        encoding_ = Encoding::Utf8;
        invalidByte();
    }
}

QString ScriptDecoder::take(qsizetype bytes)
{
    const QByteArrayView done(pending_.constData(), bytes);
    // Undecided text is ASCII, so the UTF-8 path reads it correctly. `done` points into pending_,
    // so decoding must come before the removal.
    const QString text = encoding_ == Encoding::Windows1252 ? base::DecodeWindows1252(done) : QString::fromUtf8(done);
    pending_.remove(0, bytes);
    return text;
}

}
