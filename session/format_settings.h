#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>

// The library's number and date formats: the process's locale, with a short date
// pattern of the library's own (day, month and year letters; "/" is the locale's date
// separator).
namespace FormatSettings {

// The report is Brazilian: in the C/POSIX locale (usual on servers and in containers) its
// numbers and dates take pt_BR; any other locale of the process is followed as it is.
void UseBrazilianFormatsInCLocale();

QString ShortDateFormat();
void SetShortDateFormat(const QString &pattern);

QChar DecimalSeparator();
QChar DateSeparator();
QChar TimeSeparator();

// Text to number with the locale's decimal separator; `fallback` for anything that is
// not a finite number.
double StrToFloatDef(const QString &text, double fallback);

}
