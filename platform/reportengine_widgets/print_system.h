#pragma once

#include <QString>
#include <chrono>

namespace reportengine {

// Whether the print system answers a small request within `time`. One that is absent
// (nothing listens where it is set up) counts as answering: Qt then prints to a file
// without waiting on it.
bool PrintSystemAnswers(std::chrono::milliseconds time);

// The print server that PrintSystemAnswers asks, as an administrator names it.
QString PrintServerName();

}
