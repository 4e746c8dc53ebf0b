/*
 * Answers questions about number and date formats. Separators and number parsing consult the
 * format locale at each call, while the short date pattern is one value shared by the whole
 * process until SetShortDateFormat replaces it.
 */
#include "session/format_settings.h"

#include "base/format_locale.h"

#include <cmath>

namespace FormatSettings {
namespace {

QString &shortDateFormat()
{
    static QString pattern = QStringLiteral("dd/mm/yyyy");
    return pattern;
}

// Letters, spaces and quotes are skipped: "dd/MM/yyyy" gives "/" and "HH:mm" gives ":".
QChar firstSeparator(const QString &format, QChar fallback)
{
    for (QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != u'\'')
            return c;
    return fallback;
}

}

QString ShortDateFormat() { return shortDateFormat(); }
void SetShortDateFormat(const QString &pattern) { shortDateFormat() = pattern; }

QChar DecimalSeparator() { return base::FormatLocale().decimalPoint().at(0); }
QChar DateSeparator() { return firstSeparator(base::FormatLocale().dateFormat(QLocale::ShortFormat), u'/'); }
QChar TimeSeparator() { return firstSeparator(base::FormatLocale().timeFormat(QLocale::ShortFormat), u':'); }

double StrToFloatDef(const QString &text, double fallback)
{
    QLocale locale = base::FormatLocale();
    // With a decimal comma, "1.234" now gives the fallback instead of 1234.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    // The conversion accepts "inf" and "nan" as numbers, hence the second test.
    return ok && std::isfinite(value) ? value : fallback;
}

}
