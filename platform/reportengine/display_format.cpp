/*
 * Turns values into printed text with the separators of base::FormatLocale. formatValue picks the
 * route: null gives empty text, no format the plain value, a format with '#' or a leading '0' a
 * number, anything else a date. A value that does not convert falls back to its own text.
 */
#include "reportengine/display_format.h"

#include "base/format_locale.h"

#include <QDateTime>
#include <cmath>

namespace reportengine {
namespace {

QChar localeDateSeparator()
{
    // "dd.MM.yyyy" gives '.'.
    for (QChar c : base::FormatLocale().dateFormat(QLocale::ShortFormat))
        if (!c.isLetter() && !c.isSpace())
            return c;
    return u'/';
}

bool isNumericFormat(const QString &format) { return format.contains(u'#') || format.startsWith(u'0'); }

QString formatNumber(double value, const QString &format)
{
    // Only the section before the first ';' counts; a negative number's sign comes from the
    // locale.
    const QString positive = format.section(u';', 0, 0);
    const qsizetype point = positive.indexOf(u'.');
    const int decimals = point < 0 ? 0 : static_cast<int>(positive.mid(point + 1).count(u'0'));
    QLocale locale = base::FormatLocale();
    if (!positive.contains(u','))
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const double scale = std::pow(10.0, decimals);
    // Halves go away from zero: 0.125 with two decimals becomes 12.5, then 13, then 0.13.
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0)
        rounded = 0; // no "-0,0"
    return locale.toString(rounded, 'f', decimals);
}

}

QString qtDateFormat(const QString &pattern)
{
    QString qt;
    for (QChar c : pattern) {
        // Qt reads 'm' as minutes and 'M' as months.
        if (c == u'm')
            qt += u'M';
        else if (c == u'/')
            qt += localeDateSeparator();
        else
            qt += c;
    }
    return qt;
}

QString longTimeFormat()
{
    QString format = base::FormatLocale().timeFormat(QLocale::LongFormat);
    format.remove(u't');
    return format.trimmed();
}

QString formatValue(const QVariant &value, const QString &displayFormat)
{
    if (value.isNull())
        return {};
    if (displayFormat.isEmpty()) {
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3 with the locale's
        // decimal point.
        if (value.typeId() == QMetaType::Double)
            return base::FormatLocale().toString(value.toDouble(), 'g', 15);
        return value.toString();
    }
    if (isNumericFormat(displayFormat)) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok ? formatNumber(number, displayFormat) : value.toString();
    }
    const QDateTime dateTime = value.toDateTime();
    return dateTime.isValid() ? dateTime.toString(qtDateFormat(displayFormat)) : value.toString();
}

}
