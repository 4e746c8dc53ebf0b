#pragma once

#include <QString>

// The folder of the running program, links resolved; found without a QCoreApplication,
// which the "open" command leaves to the library it loads.
QString ExecutableFolder();
