/*
 * Finds, loads and queries the Oracle client through the dynamic linker. A module already in the
 * process and a fresh load both come from dlopen, so each is a counted hold that unloadOciModule
 * gives back with one dlclose. A failed load is reported in OciModuleLoad, not thrown.
 */
#include "oracle/oci_module.h"

#include <QStringList>
#include <dlfcn.h>
#include <link.h>

namespace oracle {

QStringList ociFileNames()
{
    // Instant Client ships the bare name as a link since 18; older ones only the versioned.
    return {QStringLiteral("libclntsh.so"), QStringLiteral("libclntsh.so.23.1"), QStringLiteral("libclntsh.so.21.1"),
            QStringLiteral("libclntsh.so.19.1"), QStringLiteral("libclntsh.so.18.1"), QStringLiteral("libclntsh.so.12.1"),
            QStringLiteral("libclntsh.so.11.1")};
}

void *loadedOciModule()
{
    // RTLD_NOLOAD makes dlopen answer null for a library that is not resident yet, so this probe
    // never loads one.
    for (const QString &name : ociFileNames())
        if (void *module = dlopen(name.toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD))
            return module;
    return nullptr;
}

OciModuleLoad loadOciModule(const QString &name)
{
    OciModuleLoad load;
    load.module = dlopen(name.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!load.module) {
        // dlerror clears its message when read, so it is asked once.
        const char *reason = dlerror();
        load.failure = QString::fromLocal8Bit(reason ? reason : "");
        load.wrongBitness = load.failure.contains(QLatin1String("wrong ELF class"));
    }
    return load;
}

void unloadOciModule(void *module) { dlclose(module); }

void *ociSymbol(void *module, const char *name) { return dlsym(module, name); }

QString ociModulePath(void *module, const QString &fallback)
{
    link_map *map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
        return QString::fromLocal8Bit(map->l_name);
    return fallback;
}

QString systemSearchPlaces() { return QStringLiteral("LD_LIBRARY_PATH, /etc/ld.so.conf e as pastas do sistema"); }

}
