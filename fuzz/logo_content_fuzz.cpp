// A company's LOGOTIPO content, read both as stored and behind the 8-byte graphic header.
#include "fuzz/fuzz_target.h"
#include "session/logo_content.h"

#include <QtEndian>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QImage bare = LogoFromContent(content);
    FUZZ_REQUIRE(bare.isNull() || (bare.width() > 0 && bare.height() > 0));

    QByteArray header(8, '\0');
    auto *bytes = reinterpret_cast<uchar *>(header.data());
    qToLittleEndian<quint16>(1, bytes);
    qToLittleEndian<quint16>(0x0100, bytes + 2);
    qToLittleEndian<quint32>(static_cast<quint32>(size), bytes + 4);
    const QImage behindHeader = LogoFromContent(header + content);
    // A bitmap reads the same with or without the header.
    if (content.startsWith("BM"))
        FUZZ_REQUIRE(behindHeader == bare);
    return 0;
}
