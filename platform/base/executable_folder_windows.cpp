/*
 * Takes the executable's path from Windows and returns its folder, links resolved.
 */
#include "base/executable_folder.h"

#include "base/module_file_name_windows.h"

#include <QFileInfo>

QString ExecutableFolder() { return QFileInfo(base::ModuleFileName(nullptr)).canonicalPath(); }
