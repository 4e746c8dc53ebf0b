/* A 32-bit Windows host in plain C, as the suite's host uses the plug-in: LoadLibrary by
   name, the entry points by their plain names, the __stdcall convention. The stack pointer
   is read around every call: a callee of another convention leaves it moved. */
#include <windows.h>
#include <math.h>
#include <stdbool.h>
#include <stdio.h>
#include <string.h>

typedef int(__stdcall *DBSyncXE_t)(void *, void *, const char *);
typedef int(__stdcall *SetEmpresa_t)(double);
typedef int(__stdcall *Launch_t)(void *, bool);
typedef int(__stdcall *LibExit_t)(void);
typedef const char *(__stdcall *LibLastError_t)(void);

static int failures = 0;

static void expect(int condition, const char *what)
{
    printf("%s: %s\n", condition ? "ok" : "FAILED", what);
    fflush(stdout);
    if (!condition)
        failures++;
}

#if defined(_WIN64)
typedef unsigned long long StackPointer;
#define STACK_POINTER(into) __asm__ volatile("movq %%rsp, %0" : "=r"(into))
#else
typedef unsigned StackPointer;
#define STACK_POINTER(into) __asm__ volatile("movl %%esp, %0" : "=r"(into))
#endif

/* Runs `call`, its result into `result`, and checks the stack pointer came back. */
#define CHECKED_CALL(result, call)                                                                                  \
    do {                                                                                                            \
        StackPointer before_, after_;                                                                               \
        STACK_POINTER(before_);                                                                                     \
        result = call;                                                                                              \
        STACK_POINTER(after_);                                                                                      \
        expect(before_ == after_, "the stack pointer is where it was after " #call);                               \
    } while (0)

static const wchar_t kWindowTitle[] = L"R101 - Resumo Desclassifica\u00e7\u00f5es Rastreabilidade";

/* Waits for the report window, then closes it as its close box does (WM_CLOSE). Keys sent by
   SendInput or posted to the window never reach it under Wine without a window manager, where
   the window is never made active; Esc is tried on Linux. 0 when the window closed, 1 when it
   never showed, 2 when it stayed open. */
static DWORD WINAPI closeTheWindow(void *unused)
{
    (void)unused;
    HWND window = NULL;
    for (int waits = 0; waits < 1200 && !(window && IsWindowVisible(window)); ++waits) {
        Sleep(250);
        window = FindWindowW(NULL, kWindowTitle);
    }
    if (!window)
        return 1;
    Sleep(1000);
    PostMessageW(window, WM_CLOSE, 0, 0);
    for (int waits = 0; waits < 80; ++waits) {
        Sleep(250);
        if (!IsWindow(window) || !IsWindowVisible(window))
            return 0;
    }
    return 2;
}

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: windows_host DATABASE USER PASSWORD\n");
        return 2;
    }
    char block[4096];
    int result;
    const char *text;

    HMODULE library = LoadLibraryW(L"r101.dll");
    expect(library != NULL, "r101.dll loads by name");
    if (!library)
        return 1;
    DBSyncXE_t dbSync = (DBSyncXE_t)(void *)GetProcAddress(library, "DBSyncXE");
    SetEmpresa_t setEmpresa = (SetEmpresa_t)(void *)GetProcAddress(library, "SetEmpresa");
    Launch_t launch = (Launch_t)(void *)GetProcAddress(library, "Ex_F_RResumoDesclassificacoesRastreabilidade");
    LibExit_t libExit = (LibExit_t)(void *)GetProcAddress(library, "LibExit");
    LibLastError_t lastError = (LibLastError_t)(void *)GetProcAddress(library, "LibLastError");
    expect(dbSync && setEmpresa && launch && libExit && lastError, "the five entry points are found by their plain names");
    if (failures)
        return 1;

    /* No Oracle client beside the host, in the system or on PATH: a connect string fails clearly. */
    snprintf(block, sizeof block, "SERVER NAME=//planta-db:1521/KORVA\r\nUSER NAME=%s\r\nPASSWORD=%s\r\n", argv[2], argv[3]);
    CHECKED_CALL(result, dbSync(NULL, NULL, block));
    expect(result != 0, "DBSyncXE with a connect string and no Oracle client fails");
    CHECKED_CALL(text, lastError());
    printf("LibLastError: %s\n", text);
    expect(strstr(text, "Oracle Instant Client") != NULL, "the error says what to install");

    snprintf(block, sizeof block, "SERVER NAME=%s\r\nUSER NAME=%s\r\nPASSWORD=%s\r\nDEFAULT COMPANY=1\r\n", argv[1], argv[2], argv[3]);
    CHECKED_CALL(result, dbSync(NULL, NULL, block));
    expect(result == 0, "DBSyncXE connects");
    CHECKED_CALL(text, lastError());
    printf("LibLastError: %s\n", text);
    expect(strcmp(text, "") == 0, "no error text after a success");
    CHECKED_CALL(result, setEmpresa(2));
    expect(result == 0, "SetEmpresa switches the company");
    CHECKED_CALL(result, setEmpresa(NAN));
    expect(result != 0, "SetEmpresa refuses a company that is not a number");
    printf("LibLastError: %s\n", lastError());

    HANDLE closer = CreateThread(NULL, 0, closeTheWindow, NULL, 0, NULL);
    CHECKED_CALL(result, launch(NULL, true));
    printf("LibLastError: %s\n", lastError());
    expect(result == 0, "the modal window opens and its close box closes it");
    DWORD closed = 1;
    WaitForSingleObject(closer, INFINITE);
    GetExitCodeThread(closer, &closed);
    expect(closed != 1, "the report window was found by its title");
    expect(closed != 2, "the report window closed");

    CHECKED_CALL(result, libExit());
    expect(result == 0, "LibExit");
    CHECKED_CALL(result, libExit());
    expect(result == 0, "a second LibExit does nothing");
    expect(FreeLibrary(library), "FreeLibrary");
    printf("%s\n", failures ? "FAILED" : "PASSED");
    return failures ? 1 : 0;
}
