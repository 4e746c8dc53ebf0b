/*
 * Follows Linux's link to the running program and returns the folder it leads to.
 */
#include "base/executable_folder.h"

#include <QFileInfo>

QString ExecutableFolder() { return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath(); }
