/*
 * Finds the Oracle client library at run time, checks it and fills an OciClient with its
 * functions. ociClient is the entry: under a lock it calls loadModule to get a module and clientOf
 * to check the version and look up each function, then keeps the result for later calls. The
 * search takes a module already in the process first, then the file named by the environment
 * variable, then the system's usual places. Every failure becomes a base::Error, most of them with
 * advice on what to install.
 */
#include "oracle/oci_client.h"

#include "base/error.h"
#include "oracle/oci_module.h"

#include <QFileInfo>
#include <QStringList>
#include <memory>
#include <mutex>

namespace oracle {
namespace {

// Used for the lookup and in the messages, so the advice names the variable that is really read.
const char kPathSetting[] = "R101_OCI_LIBRARY";

// The size of a pointer gives the answer: 8 bytes make 64 bits.
int processBits() { return static_cast<int>(sizeof(void *) * 8); }

QString installAdvice()
{
    return QStringLiteral("Instale o Oracle Instant Client (Basic ou Basic Light) 11.2 ou mais novo, de %1 bits, "
                          "ou indique o arquivo do cliente na variável de ambiente %2.")
        .arg(processBits())
        .arg(QLatin1String(kPathSetting));
}

// The cast cannot be checked, so each name must be paired with the member that has that function's
// own type. A missing function throws here, which keeps null pointers out of a finished client.
template <typename Function>
void resolve(void *module, const QString &path, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(ociSymbol(module, name));
    if (!function)
        throw base::Error(QStringLiteral("O cliente Oracle em %1 não tem a função %2: é antigo demais ou não é um cliente Oracle. %3")
                              .arg(path, QLatin1String(name), installAdvice()));
}

std::unique_ptr<OciClient> clientOf(void *module, const QString &name)
{
    auto client = std::make_unique<OciClient>();
    client->path = ociModulePath(module, name);
    const QString &path = client->path;
    // Looked up and called before the others, so that an old client is refused for its version and
    // not for some function it lacks.
    resolve(module, path, "OCIClientVersion", client->ClientVersion);
    sword major = 0, minor = 0, update = 0, patch = 0, portUpdate = 0;
    client->ClientVersion(&major, &minor, &update, &patch, &portUpdate);
    // The fifth number is requested because the function fills five, but it is left out of the
    // text.
    client->version = QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(update).arg(patch);
    // 11.1 is refused, 11.2 passes, and 12.1 passes because the minor number counts only for major
    // 11.
    if (major < 11 || (major == 11 && minor < 2))
        throw base::Error(QStringLiteral("O cliente Oracle em %1 é da versão %2.%3; o relatório precisa da 11.2 ou mais nova. %4")
                              .arg(path)
                              .arg(major)
                              .arg(minor)
                              .arg(installAdvice()));
    resolve(module, path, "OCIEnvNlsCreate", client->EnvNlsCreate);
    resolve(module, path, "OCIHandleAlloc", client->HandleAlloc);
    resolve(module, path, "OCIHandleFree", client->HandleFree);
    resolve(module, path, "OCIDescriptorAlloc", client->DescriptorAlloc);
    resolve(module, path, "OCIDescriptorFree", client->DescriptorFree);
    resolve(module, path, "OCIAttrSet", client->AttrSet);
    resolve(module, path, "OCIAttrGet", client->AttrGet);
    resolve(module, path, "OCIServerAttach", client->ServerAttach);
    resolve(module, path, "OCIServerDetach", client->ServerDetach);
    resolve(module, path, "OCISessionBegin", client->SessionBegin);
    resolve(module, path, "OCISessionEnd", client->SessionEnd);
    resolve(module, path, "OCIStmtPrepare2", client->StmtPrepare2);
    resolve(module, path, "OCIStmtRelease", client->StmtRelease);
    resolve(module, path, "OCIBindByName", client->BindByName);
    resolve(module, path, "OCIStmtExecute", client->StmtExecute);
    resolve(module, path, "OCIParamGet", client->ParamGet);
    resolve(module, path, "OCIDefineByPos", client->DefineByPos);
    resolve(module, path, "OCIStmtFetch2", client->StmtFetch2);
    resolve(module, path, "OCIErrorGet", client->ErrorGet);
    resolve(module, path, "OCIServerRelease", client->ServerRelease);
    resolve(module, path, "OCILobGetLength2", client->LobGetLength2);
    resolve(module, path, "OCILobRead2", client->LobRead2);
    return client;
}

[[noreturn]] void throwWrongBitness(const QString &where)
{
    throw base::Error(QStringLiteral("O cliente Oracle encontrado em %1 não é de %2 bits, como este programa. %3")
                          .arg(where)
                          .arg(processBits())
                          .arg(installAdvice()));
}

// loadModule returns this only with a module that is not null; otherwise it throws. The name
// serves clientOf in finding the module's path.
struct LoadedModule {
    void *module;
    QString name; // as it was looked for
};

LoadedModule loadModule()
{
    // A client already in the process wins even over the environment variable.
    if (void *module = loadedOciModule())
        return {module, ociFileNames().first()};
    const QString configured = qEnvironmentVariable(kPathSetting);
    // Once the variable is set, the search ends with it: a file that cannot be loaded is an error
    // and does not lead on to the system's places.
    if (!configured.isEmpty()) {
        // Only a file: loading a pipe or a device would wait for ever.
        if (!QFileInfo(configured).isFile())
            throw base::Error(QStringLiteral("O cliente Oracle indicado em %1 (%2) não é um arquivo. %3")
                                  .arg(QLatin1String(kPathSetting), configured, installAdvice()));
        const OciModuleLoad load = loadOciModule(configured);
        if (load.wrongBitness)
            throwWrongBitness(configured);
        if (!load.module)
            throw base::Error(QStringLiteral("O cliente Oracle indicado em %1 (%2) não pôde ser carregado: %3. %4")
                                  .arg(QLatin1String(kPathSetting), configured, load.failure, installAdvice()));
        return {load.module, configured};
    }
    const QStringList names = ociFileNames();
    for (const QString &name : names) {
        const OciModuleLoad load = loadOciModule(name);
        // Stops at the first client of the wrong bitness, without trying the remaining names, so
        // the user learns the real cause instead of reading that none was found.
        if (load.wrongBitness)
            throwWrongBitness(QStringLiteral("%1 (%2)").arg(name, systemSearchPlaces()));
        if (load.module)
            return {load.module, name};
    }
    // Reached only when no name could be loaded, so the message lists all the names and places
    // tried.
    throw base::Error(QStringLiteral("O cliente Oracle não foi encontrado: procurado %1 já carregado pelo programa e nestes lugares: %2. %3")
                          .arg(names.join(QStringLiteral(", ")), systemSearchPlaces(), installAdvice()));
}

}

const OciClient &ociClient()
{
    static std::mutex loading;
    static std::unique_ptr<OciClient> client;
    // Held while loading too: a second thread waits here and then finds the client ready instead
    // of loading it again.
    const std::lock_guard<std::mutex> lock(loading);
    // A failure is not kept: the client may be installed or replaced before the next try.
    if (!client) {
        const LoadedModule loaded = loadModule();
        try {
            client = clientOf(loaded.module, loaded.name);
        } catch (...) {
            // The partly filled OciClient was destroyed when the exception left clientOf, so no
            // function pointer into the module is left when it is unloaded. client is still null,
            // and the next call starts from the beginning.
            unloadOciModule(loaded.module);
            throw;
        }
    }
    // The object is not replaced once it is set, so callers may keep the reference, as OciCalls
    // does.
    return *client;
}

}
