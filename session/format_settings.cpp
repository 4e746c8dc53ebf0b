#include "session/format_settings.h"

#include <QLocale>
#include <cmath>

namespace FormatSettings {
namespace {

QString &shortDateFormat()
{
    static QString pattern = QStringLiteral("dd/mm/yyyy");
    return pattern;
}

QChar firstSeparator(const QString &format, QChar fallback)
{
    for (QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != u'\'')
            return c;
    return fallback;
}

}

void UseBrazilianFormatsInCLocale()
{
    if (QLocale().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

QString ShortDateFormat() { return shortDateFormat(); }
void SetShortDateFormat(const QString &pattern) { shortDateFormat() = pattern; }

QChar DecimalSeparator() { return QLocale().decimalPoint().at(0); }
QChar DateSeparator() { return firstSeparator(QLocale().dateFormat(QLocale::ShortFormat), u'/'); }
QChar TimeSeparator() { return firstSeparator(QLocale().timeFormat(QLocale::ShortFormat), u':'); }

double StrToFloatDef(const QString &text, double fallback)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? value : fallback;
}

}
