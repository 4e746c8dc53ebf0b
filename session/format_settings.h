#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>

// The library's number and date formats: its format locale (base/format_locale.h), with a
// short date pattern of the library's own (day, month and year letters; "/" is the locale's
// date separator).
namespace FormatSettings {

QString ShortDateFormat();
void SetShortDateFormat(const QString &pattern);

QChar DecimalSeparator();
QChar DateSeparator();
QChar TimeSeparator();

// Text to number with the locale's decimal separator; `fallback` for anything that is
// not a finite number.
double StrToFloatDef(const QString &text, double fallback);

}
