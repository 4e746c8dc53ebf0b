#pragma once

// The library's C interface for the suite's host. 0 means success; a failed call returns
// non-zero and leaves its error text for LibLastError (empty after a success). The text
// (UTF-8) stays valid until the next call of an entry point on the same thread.
//
// Threads: the entry points belong to one thread at a time: the thread that first calls
// one of them, for as long as it lives; it should be the host's user-interface thread,
// which the report windows need. While it lives, a call from any other thread is refused
// (non-zero, nothing changed) and its text is kept for LibLastError on that thread. Once
// it has ended, the next thread to call owns them and finds the connection as the ended
// thread left it; windows made on the ended thread are left to the process's end. A later
// thread that happens to get the ended thread's id is not taken for it. Calls from several
// threads at once never harm the process.
//
// Unloading: LibExit releases the connection, the report windows, the library's Qt
// translator and its own QApplication. Unloading without LibExit releases the connection,
// and, when the host runs its own QApplication on the unloading thread, the report
// windows and translator too, so the host's loop never calls into the unloaded code; an
// application the library made itself is left to the process's end.
//
// Process: a launch and LibExit leave the C locale, the signal dispositions, the umask,
// the current folder and the environment as the host had them. Printing through CUPS is
// the exception: libcups ignores SIGPIPE for the rest of the process, as it needs to.
//
// Convention: on 32-bit Windows the entry points are __stdcall, the usual convention of a
// Windows host's plug-ins, and exported under their plain names (r101.def); elsewhere they
// use the platform's C convention.
#if defined(_WIN32)
#define R101_EXPORT
#define R101_CALL __stdcall
#else
#define R101_EXPORT __attribute__((visibility("default")))
#define R101_CALL
#endif

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif
R101_EXPORT int R101_CALL DBSyncXE(void *ignored1, void *ignored2, const char *parameterBlock);
R101_EXPORT int R101_CALL SetEmpresa(double company);
R101_EXPORT int R101_CALL Ex_F_RResumoDesclassificacoesRastreabilidade(void *ignored, bool modal);
R101_EXPORT int R101_CALL LibExit(void);
R101_EXPORT const char *R101_CALL LibLastError(void);
#ifdef __cplusplus
}
#endif
