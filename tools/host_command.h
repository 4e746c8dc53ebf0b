#pragma once

#include <QStringList>
#include <QTextStream>

// "r101 open ...": acts as the suite's host: loads libr101.so, connects and switches
// company through its entry points, and reports each call.
int RunOpenCommand(const QStringList &args, QTextStream &out);
