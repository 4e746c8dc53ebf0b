/* A host written in plain C, as the suite's host uses the library: dlopen, the entry
   points by name, no link against the library. Declares them without results on purpose
   for LibExit, as an older host would. */
#include <dlfcn.h>
#include <stdbool.h>
#include <stdio.h>
#include <string.h>

typedef int (*DBSyncXE_t)(void *, void *, const char *);
typedef int (*SetEmpresa_t)(double);
typedef void (*LibExitVoid_t)(void);
typedef int (*LibExit_t)(void);
typedef const char *(*LibLastError_t)(void);
typedef int (*Launch_t)(void *, bool);

/* Decides two things: whether main stops after the first symbol lookup, and whether the process
   exits with 0 or 1. */
static int failures = 0;

/* Records a failed check without stopping, so one run reports the later checks too. */
static void expect(int condition, const char *what)
{
    printf("%s: %s\n", condition ? "ok" : "FAILED", what);
    if (!condition)
        failures++;
}

static void *load(const char *path)
{
    /* RTLD_NOW makes an unresolved function reference fail here rather than at a later call.
       RTLD_LOCAL keeps the library's symbols out of the global scope, so they are reached through
       this handle. */
    void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        fprintf(stderr, "dlopen: %s\n", dlerror());
    return handle;
}

int main(int argc, char **argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: c_host LIBRARY DATABASE USER PASSWORD\n");
        return 2;
    }
    const char *library = argv[1], *database = argv[2], *user = argv[3], *password = argv[4];
    char block[4096];

    void *lib = load(library);
    if (!lib)
        return 1;
    DBSyncXE_t dbsync = (DBSyncXE_t)dlsym(lib, "DBSyncXE");
    SetEmpresa_t setEmpresa = (SetEmpresa_t)dlsym(lib, "SetEmpresa");
    LibExit_t libExit = (LibExit_t)dlsym(lib, "LibExit");
    LibExitVoid_t libExitVoid;
    LibLastError_t lastError = (LibLastError_t)dlsym(lib, "LibLastError");
    expect(dbsync && setEmpresa && libExit && lastError, "entry points found by name");
    /* Nothing else has been counted yet, so a failure here means a null entry point, and calling
       it would crash. */
    if (failures)
        return 1;

    /* This block ends its lines with CR LF and the later ones with a bare LF, so both forms go
       through DBSyncXE. */
    snprintf(block, sizeof block, "SERVER NAME=%s\r\nUSER NAME=%s\r\nPASSWORD=%s\r\nDEFAULT COMPANY=1\r\n", database, user, password);
    expect(dbsync(NULL, NULL, block) == 0, "DBSyncXE connects");
    printf("LibLastError: %s\n", lastError());
    expect(strcmp(lastError(), "") == 0, "no error text after a success");
    expect(setEmpresa(2) == 0, "SetEmpresa switches company");
    Launch_t launch = (Launch_t)dlsym(lib, "Ex_F_RResumoDesclassificacoesRastreabilidade");
    /* Needs an environment without a display. A missing symbol short-circuits to a failed check
       instead of a call through null. */
    expect(launch && launch(NULL, false) != 0, "a launch without a display fails");
    printf("LibLastError: %s\n", lastError());
    expect(strstr(lastError(), "DISPLAY") != NULL, "the error says there is no display");
    expect(libExit() == 0, "LibExit");
    expect(libExit() == 0, "second LibExit does nothing");
    expect(dbsync(NULL, NULL, block) != 0, "DBSyncXE after LibExit fails");
    dlclose(lib);

    /* Pointers taken from the closed handle are stale, so every entry point called from here on is
       looked up again. */
    lib = load(library);
    if (!lib)
        return 1;
    dbsync = (DBSyncXE_t)dlsym(lib, "DBSyncXE");
    lastError = (LibLastError_t)dlsym(lib, "LibLastError");
    libExitVoid = (LibExitVoid_t)dlsym(lib, "LibExit");
    if (!dbsync || !lastError || !libExitVoid)
        return 1;
    /* Appends to the real password: abc is sent as abcWRONG. The password stays a substring of
       what was sent, so the strstr check below also catches an echo of the wrong one. PASSWORD
       must not be empty, since strstr finds an empty string in any text. */
    snprintf(block, sizeof block, "SERVER NAME=%s\nUSER NAME=%s\nPASSWORD=%sWRONG\n", database, user, password);
    expect(dbsync(NULL, NULL, block) != 0, "DBSyncXE with a wrong password fails");
    printf("LibLastError: %s\n", lastError());
    expect(strstr(lastError(), "ORA-01017") != NULL, "the error names the failed login");
    expect(strstr(lastError(), password) == NULL, "the error does not hold the password");
    snprintf(block, sizeof block, "SERVER NAME=//planta-db:1521/KORVA\nUSER NAME=%s\nPASSWORD=%s\n", user, password);
    expect(dbsync(NULL, NULL, block) != 0, "DBSyncXE with a connect string and no Oracle client fails");
    printf("LibLastError: %s\n", lastError());
    expect(strstr(lastError(), "O cliente Oracle não foi encontrado") != NULL, "the error says the client was not found");
    expect(strstr(lastError(), "Instale o Oracle Instant Client") != NULL, "the error says what to install");
    snprintf(block, sizeof block, "SERVER NAME=%s\nUSER NAME=%s\nPASSWORD=%s\n", database, user, password);
    /* Two failed connects in this load must leave the library usable, unlike LibExit above. */
    expect(dbsync(NULL, NULL, block) == 0, "DBSyncXE connects afterwards");
    libExitVoid();
    dlclose(lib);
    return failures == 0 ? 0 : 1;
}
