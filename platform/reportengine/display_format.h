#pragma once

#include <QString>
#include <QVariant>

namespace reportengine {

// A value as a report prints it with a display format, in the process's locale:
// numeric formats such as "#,0;-#,0" and "#,0.0;-#,0.0" (grouping when the format has a
// comma, as many decimals as zeros after its point; zero prints as a number), and date
// formats such as "dd/mm/yyyy" ("/" being the locale's date separator). Without a format,
// the value's plain text.
QString formatValue(const QVariant &value, const QString &displayFormat);

// The locale's long time format, without the time zone that Qt adds to it.
QString longTimeFormat();

// A date pattern of day, month and year letters ("dd/mm/yyyy") as a Qt format.
QString qtDateFormat(const QString &pattern);

}
