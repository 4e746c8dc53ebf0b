/* A 32-bit Windows host in plain C, as the suite's host uses the plug-in: LoadLibrary by
   name, the entry points by their plain names, the __stdcall convention, the stack aligned to 4 bytes only.
   The stack pointer is checked after every call: a callee of another convention leaves it moved. */
#include <windows.h>
#include <math.h>
#include <stdbool.h>
#include <stdint.h>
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
/* 64-bit Windows has one calling convention and a stack aligned to 16 bytes: the calls are plain. */
#define HOST_CALL(result, function, count, words, typedCall) result = typedCall
#else
/* A host built by another compiler calls with the stack aligned to 4 bytes only, the most the
   32-bit Windows convention promises. Each call runs through callMisaligned: `count` argument
   words copied to a stack whose pointer, at the call, is `offset` bytes past a 16-byte boundary;
   stackMoved then holds how far the stack pointer ended from where a __stdcall callee leaves it. */
int stackMoved;
unsigned callMisaligned(void *function, const unsigned *words, unsigned count, unsigned offset);
__asm__(".text\n"
        ".globl _callMisaligned\n"
        "_callMisaligned:\n"
        "  pushl %ebp\n"
        "  movl %esp, %ebp\n"
        "  pushl %ebx\n"
        "  pushl %esi\n"
        "  pushl %edi\n"
        "  movl 16(%ebp), %ecx\n"
        "  leal 0(,%ecx,4), %edx\n"
        "  movl %esp, %edi\n"
        "  subl %edx, %edi\n"
        "  subl $64, %edi\n"
        "  andl $-16, %edi\n"
        "  addl 20(%ebp), %edi\n"
        "  movl %edi, %esp\n"
        "  movl 12(%ebp), %esi\n"
        "  cld\n"
        "  rep movsl\n" /* edi ends where the callee must leave the stack pointer */
        "  call *8(%ebp)\n"
        "  movl %esp, %ecx\n"
        "  subl %edi, %ecx\n"
        "  movl %ecx, _stackMoved\n"
        "  leal -12(%ebp), %esp\n"
        "  popl %edi\n"
        "  popl %esi\n"
        "  popl %ebx\n"
        "  popl %ebp\n"
        "  ret\n");

/* The offsets taken in turn, none of them the 16-byte alignment a GCC caller keeps. */
static unsigned checkedCall(const char *what, void *function, const unsigned *words, unsigned count)
{
    static unsigned turn;
    unsigned offset = 4 * (1 + turn++ % 3);
    unsigned result = callMisaligned(function, words, count, offset);
    char text[256];
    snprintf(text, sizeof text, "the stack pointer is where it was after %s (stack at 16n+%u)", what, offset);
    expect(stackMoved == 0, text);
    return result;
}
#define HOST_CALL(result, function, count, words, typedCall) \
    result = (__typeof__(result))checkedCall(#typedCall, (void *)function, words, count)
#endif

/* The argument words of the 32-bit calls, as the stack holds them. */
#define WORDS(...) ((const unsigned[]){__VA_ARGS__})

static const wchar_t kWindowTitle[] = L"R101 - Resumo Desclassifica\u00e7\u00f5es Rastreabilidade";

/* Presses and releases `keys` in order, then releases them in reverse, as a person would. */
static void pressKeys(const WORD *keys, int count)
{
    INPUT inputs[8] = {0};
    for (int i = 0; i < count; ++i) {
        inputs[i].type = inputs[2 * count - 1 - i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = inputs[2 * count - 1 - i].ki.wVk = keys[i];
        inputs[2 * count - 1 - i].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    SendInput(2 * count, inputs, sizeof *inputs);
}

/* Waits for the report window, then closes it by Alt+F4 as a person would. Under Wine without
   a window manager no window is active until the program asks for it. 0 when the window
   closed, 1 when it never showed, 2 when it stayed open (then closed as its close box does,
   so that the host ends). */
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
    static const WORD altF4[] = {VK_MENU, VK_F4};
    for (int tries = 0; tries < 5; ++tries) {
        SetForegroundWindow(window);
        pressKeys(altF4, 2);
        for (int waits = 0; waits < 40; ++waits) {
            Sleep(250);
            if (!IsWindow(window) || !IsWindowVisible(window))
                return 0;
        }
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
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
    HOST_CALL(result, dbSync, 3, WORDS(0, 0, (unsigned)(uintptr_t)block), dbSync(NULL, NULL, block));
    expect(result != 0, "DBSyncXE with a connect string and no Oracle client fails");
    HOST_CALL(text, lastError, 0, NULL, lastError());
    printf("LibLastError: %s\n", text);
    expect(strstr(text, "Oracle Instant Client") != NULL, "the error says what to install");

    snprintf(block, sizeof block, "SERVER NAME=%s\r\nUSER NAME=%s\r\nPASSWORD=%s-wrong\r\nDEFAULT COMPANY=1\r\n", argv[1], argv[2], argv[3]);
    HOST_CALL(result, dbSync, 3, WORDS(0, 0, (unsigned)(uintptr_t)block), dbSync(NULL, NULL, block));
    expect(result != 0, "DBSyncXE refuses a wrong password");
    HOST_CALL(text, lastError, 0, NULL, lastError());
    printf("LibLastError: %s\n", text);
    expect(strstr(text, "-wrong") == NULL, "the error does not show the password");

    snprintf(block, sizeof block, "SERVER NAME=%s\r\nUSER NAME=%s\r\nPASSWORD=%s\r\nDEFAULT COMPANY=1\r\n", argv[1], argv[2], argv[3]);
    HOST_CALL(result, dbSync, 3, WORDS(0, 0, (unsigned)(uintptr_t)block), dbSync(NULL, NULL, block));
    expect(result == 0, "DBSyncXE connects");
    HOST_CALL(text, lastError, 0, NULL, lastError());
    printf("LibLastError: %s\n", text);
    expect(strcmp(text, "") == 0, "no error text after a success");
    unsigned company[2];
    double two = 2, notANumber = NAN;
    memcpy(company, &two, sizeof company);
    HOST_CALL(result, setEmpresa, 2, company, setEmpresa(two));
    expect(result == 0, "SetEmpresa switches the company");
    memcpy(company, &notANumber, sizeof company);
    HOST_CALL(result, setEmpresa, 2, company, setEmpresa(notANumber));
    expect(result != 0, "SetEmpresa refuses a company that is not a number");
    HOST_CALL(text, lastError, 0, NULL, lastError());
    printf("LibLastError: %s\n", text);
    expect(text[0] != '\0', "LibLastError says why");

    HANDLE closer = CreateThread(NULL, 0, closeTheWindow, NULL, 0, NULL);
    HOST_CALL(result, launch, 2, WORDS(0, true), launch(NULL, true));
    printf("LibLastError: %s\n", lastError());
    expect(result == 0, "the modal window opens and Alt+F4 closes it");
    DWORD closed = 1;
    WaitForSingleObject(closer, INFINITE);
    GetExitCodeThread(closer, &closed);
    expect(closed != 1, "the report window was found by its title");
    expect(closed != 2, "the report window closed");

    HOST_CALL(result, libExit, 0, NULL, libExit());
    expect(result == 0, "LibExit");
    HOST_CALL(result, libExit, 0, NULL, libExit());
    expect(result == 0, "a second LibExit does nothing");
    expect(FreeLibrary(library), "FreeLibrary");
    printf("%s\n", failures ? "FAILED" : "PASSED");
    return failures ? 1 : 0;
}
