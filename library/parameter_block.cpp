#include "library/parameter_block.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// Windows-1252 where it differs from Latin-1 (0x80 to 0x9F); the five bytes the code page
// leaves undefined keep their control character, as Windows itself decodes them.
const char16_t kWindows1252High[32] = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};

QString fromWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = byte >= 0x80 && byte <= 0x9F ? QChar(kWindows1252High[byte - 0x80]) : QChar(byte);
    }
    return text;
}

}

QString DecodeHostText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromWindows1252(bytes) : text;
}

QString TrimBlanksAndControls(const QString &value)
{
    qsizetype begin = 0, end = value.size();
    while (begin < end && value[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && value[end - 1].unicode() <= 0x20)
        --end;
    return value.mid(begin, end - begin);
}

ParameterBlock ParseParameterBlock(const char *block)
{
    ParameterBlock result;
    if (!block)
        return result;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const struct {
        const char *key;
        std::optional<QString> ParameterBlock::*slot;
    } keys[] = {{"SERVER NAME", &ParameterBlock::serverName},
                {"USER NAME", &ParameterBlock::userName},
                {"PASSWORD", &ParameterBlock::password},
                {"DEFAULT COMPANY", &ParameterBlock::defaultCompany}};
    for (const QString &line : DecodeHostText(QByteArray(block)).split(lineBreak)) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = line.left(equals);
        for (const auto &k : keys) {
            auto &slot = result.*(k.slot);
            if (!slot && key.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0)
                slot = line.mid(equals + 1);
        }
    }
    return result;
}
