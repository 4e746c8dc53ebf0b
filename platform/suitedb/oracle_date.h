#pragma once

#include <QDateTime>
#include <QString>

namespace suitedb {

// Dates are stored and bound as text in one canonical form, so that equality and order
// of stored dates are those of the date values.
QString dateToStored(const QDateTime &value);
bool isStoredDate(const QString &text);
// The date a stored text holds; invalid when the text is not a stored date.
QDateTime dateFromStored(const QString &text);

// Oracle's TO_DATE for the format elements DD, MM, YYYY, HH24, MI and SS and literal
// separators, giving the date's stored form; throws base::Error with the server's message
// on a mismatch.
QString oracleDateToStored(const QString &text, const QString &format);

}
