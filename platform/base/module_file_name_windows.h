#pragma once

#include <QString>
#include <string>
#include <windows.h>

namespace base {

// The full path of a loaded module (nullptr: the program's executable), however long.
inline QString ModuleFileName(HMODULE module)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size())
            return QString::fromStdWString(path.substr(0, length));
        path.resize(path.size() * 2);
    }
}

}
