// The host's connection parameter block: any bytes, cut at the first NUL as a C string is.
#include "fuzz/fuzz_target.h"
#include "library/parameter_block.h"

#include <QByteArray>

namespace {

void checkValue(const std::optional<QString> &value)
{
    if (!value)
        return;
    FUZZ_REQUIRE(!value->contains(u'\n') && !value->contains(u'\r'));
    const QString trimmed = TrimBlanksAndControls(*value);
    FUZZ_REQUIRE(trimmed.isEmpty() || (trimmed.front().unicode() > 0x20 && trimmed.back().unicode() > 0x20));
    FUZZ_REQUIRE(value->contains(trimmed));
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray block(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const ConnectionSettings parsed = ParseParameterBlock(block.constData());
    checkValue(parsed.server);
    checkValue(parsed.user);
    checkValue(parsed.password);
    checkValue(parsed.defaultCompany);
    return 0;
}
