/*
 * Finds, loads and queries the Oracle client through the Win32 loader. A bare file name is tried
 * folder by folder from searchFolders, each hit going back through loadOciModule as a full path; a
 * path goes straight to LoadLibraryExW. The outcome is one OciModuleLoad: a module, or a failure
 * text with a flag for the wrong architecture.
 */
#include "oracle/oci_module.h"

#include <QStringList>
#include <windows.h>

namespace oracle {

QStringList ociFileNames() { return {QStringLiteral("oci.dll")}; }

void *loadedOciModule()
{
    HMODULE module = nullptr;
    // Counted, as a load is: letting go of it later leaves the host's own hold.
    return GetModuleHandleExW(0, L"oci.dll", &module) ? module : nullptr;
}

namespace {

// Windows' own search for a DLL, but the current folder, where anyone who can write there
// could plant one: the program's folder, the system folders, then PATH's absolute folders.
QStringList searchFolders()
{
    wchar_t program[MAX_PATH * 2] = {}, system[MAX_PATH] = {}, windows[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH * 2);
    GetSystemDirectoryW(system, MAX_PATH);
    GetWindowsDirectoryW(windows, MAX_PATH);
    QStringList folders{QString::fromWCharArray(program).section(u'\\', 0, -2), QString::fromWCharArray(system),
                        QString::fromWCharArray(windows)};
    // Keeps just the PATH entries that start with a drive and a slash: C:\oracle passes, while
    // C:oracle, a lone dot and \\server\share are left out.
    for (const QString &folder : qEnvironmentVariable("PATH").split(u';', Qt::SkipEmptyParts))
        if (folder.size() > 2 && folder[1] == u':' && (folder[2] == u'\\' || folder[2] == u'/'))
            folders << folder;
    folders.removeAll(QString());
    return folders;
}

}

OciModuleLoad loadOciModule(const QString &name)
{
    // A slash of either kind marks a path. The recursive call below takes the path branch because
    // its argument holds a backslash, so the recursion goes one level deep.
    const bool isPath = name.contains(u'\\') || name.contains(u'/');
    if (!isPath) {
        OciModuleLoad load;
        for (const QString &folder : searchFolders()) {
            const QString path = folder + u'\\' + name;
            if (GetFileAttributesW(path.toStdWString().c_str()) == INVALID_FILE_ATTRIBUTES)
                continue;
            load = loadOciModule(path);
            // A file of the wrong architecture ends the search just as a loaded one does. After
            // another failure the next folder is tried, and the last failure's text is the one
            // kept.
            if (load.module || load.wrongBitness)
                return load;
        }
        if (load.failure.isEmpty())
            load.failure = QStringLiteral("%1 não está em %2").arg(name, searchFolders().join(u';'));
        return load;
    }
    OciModuleLoad load;
    // The client's own folder is searched for its further DLLs, as Instant Client expects.
    HMODULE module = LoadLibraryExW(name.toStdWString().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) {
        // Read at once, since later Win32 calls may overwrite the thread's last error.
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

void unloadOciModule(void *module) { FreeLibrary(static_cast<HMODULE>(module)); }

void *ociSymbol(void *module, const char *name)
{
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(module), name));
}

QString ociModulePath(void *module, const QString &fallback)
{
    wchar_t path[MAX_PATH * 2] = {};
    const DWORD length = GetModuleFileNameW(static_cast<HMODULE>(module), path, MAX_PATH * 2);
    return length ? QString::fromWCharArray(path, static_cast<int>(length)) : fallback;
}

QString systemSearchPlaces() { return QStringLiteral("a pasta do programa, as pastas do sistema e as do PATH"); }

}
