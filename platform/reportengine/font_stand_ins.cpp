/*
 * Fills in Qt's font substitution table for families this machine lacks, and remembers its own
 * entries so that they can be taken out again.
 */
#include "reportengine/font_stand_ins.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>

namespace reportengine {
namespace {

QMutex mutex;
// Every family asked for since the last removal, and whether it was stood in for.
QHash<QString, bool> asked;

}

void StandInForMissingFont(const QString &family, const QString &standIn)
{
    const QMutexLocker lock(&mutex);
    if (asked.contains(family))
        return;
    // A family that already has substitutes counts as present, so an entry made by the host is
    // neither extended here nor removed later.
    const bool missing = !QFontDatabase::families().contains(family) && QFont::substitutes(family).isEmpty();
    if (missing)
        QFont::insertSubstitution(family, standIn);
    asked.insert(family, missing);
}

void RemoveFontStandIns()
{
    const QMutexLocker lock(&mutex);
    for (auto it = asked.cbegin(); it != asked.cend(); ++it)
        if (it.value())
            QFont::removeSubstitutions(it.key());
    asked.clear();
}

}
