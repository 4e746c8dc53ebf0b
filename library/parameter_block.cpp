/*
 * Turns the host's raw parameter text into connection settings in two stages. The first decodes
 * the bytes, splits them into lines and matches each line against a small key table, keeping
 * values as written. The second trims those results and drops the empty ones.
 */
#include "library/parameter_block.h"

#include "base/windows1252.h"

#include "base/wipe_secret.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>
#include <cstring>

QString DecodeHostText(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of input held for a later
    // call, so a final lone 0xE9 is read as Windows-1252 "é".
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // The failed attempt may still hold most of the password in readable form.
    base::WipeSecret(text);
    return base::DecodeWindows1252(bytes);
}

QString TrimBlanksAndControls(const QString &value)
{
    // The end is exclusive: for " ab\r" begin stops at 1 and end at 3, leaving "ab". A value of
    // blanks alone makes the two meet and gives an empty text.
    qsizetype begin = 0, end = value.size();
    while (begin < end && value[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && value[end - 1].unicode() <= 0x20)
        --end;
    return value.mid(begin, end - begin);
}

ConnectionSettings ParseParameterBlock(const char *block)
{
    ConnectionSettings result;
    if (!block)
        return result;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const struct {
        const char *key;
        std::optional<QString> ConnectionSettings::*slot;
    } keys[] = {{"SERVER NAME", &ConnectionSettings::server},
                {"USER NAME", &ConnectionSettings::user},
                {"PASSWORD", &ConnectionSettings::password},
                {"DEFAULT COMPANY", &ConnectionSettings::defaultCompany}};
    // Every copy of the block is wiped once read: it holds the password.
    QString text = DecodeHostText(QByteArray::fromRawData(block, static_cast<qsizetype>(std::strlen(block))));
    base::WipedOnExit wipeText(text);
    QStringList lines = text.split(lineBreak);
    // Runs before the wipe of the whole text, being declared later. A line that shares the text's
    // buffer is only let go here, and the text's own wipe then overwrites it.
    const auto wipeLines = qScopeGuard([&lines] {
        for (QString &line : lines)
            base::WipeSecret(line);
    });
    for (const QString &line : lines) {
        // Only the first equals sign separates, so "PASSWORD=a=b" yields "a=b".
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = line.left(equals);
        for (const auto &k : keys) {
            auto &slot = result.*(k.slot);
            // An empty value also fills the slot: after "PASSWORD=" a second "PASSWORD=x" is
            // ignored.
            if (!slot && key.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0)
                slot = line.mid(equals + 1);
        }
    }
    return result;
}

ConnectionSettings ReadConnectionSettings(const char *block)
{
    const ConnectionSettings parsed = ParseParameterBlock(block);
    const auto nonEmpty = [](const std::optional<QString> &value) { return value && !value->isEmpty() ? value : std::nullopt; };
    const auto trimmed = [&](const std::optional<QString> &value) { return value ? nonEmpty(TrimBlanksAndControls(*value)) : std::nullopt; };
    return {trimmed(parsed.server), trimmed(parsed.user), trimmed(parsed.password), nonEmpty(parsed.defaultCompany)};
}
