#include "reportengine_widgets/print_system.h"

namespace reportengine {

// Qt reaches the printers through the local spooler service, which answers, or fails, at
// once: there is no server to wait on.
bool PrintSystemAnswers(std::chrono::milliseconds) { return true; }

QString PrintServerName() { return QStringLiteral("spooler do Windows"); }

}
