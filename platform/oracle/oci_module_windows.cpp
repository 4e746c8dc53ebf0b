#include "oracle/oci_module.h"

#include <QStringList>
#include <windows.h>

namespace oracle {

QStringList ociFileNames() { return {QStringLiteral("oci.dll")}; }

void *loadedOciModule() { return GetModuleHandleW(L"oci.dll"); }

OciModuleLoad loadOciModule(const QString &name)
{
    OciModuleLoad load;
    const std::wstring wide = name.toStdWString();
    // A path's own folder is searched for the client's further DLLs, as Instant Client expects.
    const bool isPath = name.contains(u'\\') || name.contains(u'/');
    HMODULE module = LoadLibraryExW(wide.c_str(), nullptr, isPath ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
    if (!module) {
        const DWORD error = GetLastError();
        load.wrongBitness = error == ERROR_BAD_EXE_FORMAT;
        wchar_t *text = nullptr;
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
        load.failure = text ? QString::fromWCharArray(text).trimmed() : QStringLiteral("erro %1").arg(error);
        LocalFree(text);
    }
    load.module = module;
    return load;
}

void *ociSymbol(void *module, const char *name)
{
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(module), name));
}

QString ociModulePath(void *module)
{
    wchar_t path[MAX_PATH * 2] = {};
    const DWORD length = GetModuleFileNameW(static_cast<HMODULE>(module), path, MAX_PATH * 2);
    return length ? QString::fromWCharArray(path, static_cast<int>(length)) : QStringLiteral("oci.dll");
}

QString systemSearchPlaces() { return QStringLiteral("a pasta do programa, as pastas do sistema e o PATH"); }

}
