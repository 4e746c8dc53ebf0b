#pragma once

#include <QStringList>
#include <QTextStream>

// "r101 db ...": the administrator's commands on a suite database file.
int RunDbCommand(const QStringList &args, QTextStream &out);
