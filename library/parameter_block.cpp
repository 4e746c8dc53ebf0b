#include "library/parameter_block.h"

#include "base/windows1252.h"

#include <QRegularExpression>
#include <QStringDecoder>

QString DecodeHostText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? base::DecodeWindows1252(bytes) : text;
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
