#pragma once

#include <QString>

namespace reportengine {

// Has Qt draw `family` in `standIn` where this machine lacks `family`. Qt's table of
// substitutions is the process's: a host with Qt of its own shares it.
void StandInForMissingFont(const QString &family, const QString &standIn);

// Gives Qt's table back as it was before the first stand-in.
void RemoveFontStandIns();

}
