#pragma once

#include <QString>

// The folder of the running program (the host's, in a library), links resolved; found without
// a QCoreApplication, which a host may not have.
QString ExecutableFolder();
