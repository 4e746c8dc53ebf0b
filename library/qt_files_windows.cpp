/*
 * Locates Qt's files from the folder of the module that holds this code.
 */
#include "library/qt_files.h"

#include "base/module_file_name_windows.h"

#include <QFileInfo>

namespace {

QString libraryFolder()
{
    HMODULE self = nullptr;
    // An address inside the module identifies it; the reference count stays unchanged, so there is
    // no handle to release.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&libraryFolder), &self);
    return QFileInfo(base::ModuleFileName(self)).absolutePath();
}

}

QStringList QtPluginFolders() { return {libraryFolder()}; }

QString QtTranslationsFolder() { return libraryFolder() + QStringLiteral("/translations"); }
