#pragma once

#include <QStringList>
#include <QTextStream>

// "r101 oracle-check ...": the first contact with a plant's Oracle server, checked.
int RunOracleCheckCommand(const QStringList &args, QTextStream &out);
