#pragma once

#include <QString>

// A count with its noun, singular for one: "1 dia", "5 dias".
inline QString Counted(qint64 count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
}
