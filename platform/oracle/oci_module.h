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
// The client the process has loaded already, or none.
void *loadedOciModule();
// Loads a path, or a file name through the system's search.
OciModuleLoad loadOciModule(const QString &name);
void *ociSymbol(void *module, const char *name);
QString ociModulePath(void *module);
// Where the system's search looks, for the user.
QString systemSearchPlaces();
}
