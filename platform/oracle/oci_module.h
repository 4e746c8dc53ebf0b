#pragma once

#include <QString>

namespace oracle {

// Finding and loading the Oracle client's module, as each platform does it.

struct OciModuleLoad {
    void *module = nullptr;
    bool wrongBitness = false; // a module was found but built for another architecture
    QString failure;           // the system's reason when nothing was loaded
};

// The client's file names, most usual first ("libclntsh.so", "oci.dll").
QStringList ociFileNames();
// The client the process has loaded already, or none; held until unloadOciModule.
void *loadedOciModule();
// Loads a path, or a file name through the system's search.
OciModuleLoad loadOciModule(const QString &name);
// Lets go of a module that turned out to be no usable client, before anything of it ran.
void unloadOciModule(void *module);
void *ociSymbol(void *module, const char *name);
// The module's file, or `fallback` when the system cannot tell.
QString ociModulePath(void *module, const QString &fallback);
// Where the system's search looks, for the user.
QString systemSearchPlaces();
}
