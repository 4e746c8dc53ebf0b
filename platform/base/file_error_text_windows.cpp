#include "base/errno_text.h"

#include <QFileDevice>

// Qt's file engine on Windows takes its texts from the system, in the system's language.
QString ReadErrorText(const QFileDevice &file) { return file.errorString(); }
QString WriteErrorText(const QFileDevice &file) { return file.errorString(); }
