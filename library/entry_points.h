#pragma once

// The library's C interface for the suite's host. 0 means success; a failed call returns
// non-zero and leaves its error text for LibLastError (empty after a success).
//
// Threads: the entry points belong to the thread that first calls one of them, which must
// be the host's user-interface thread. A call from any other thread is refused (non-zero,
// nothing changed) and its text is kept for LibLastError on that thread; calls from
// several threads at once never harm the process.
#define R101_EXPORT __attribute__((visibility("default")))

#include <stdbool.h>

extern "C" {
R101_EXPORT int DBSyncXE(void *ignored1, void *ignored2, const char *parameterBlock);
R101_EXPORT int SetEmpresa(double company);
R101_EXPORT int Ex_F_RResumoDesclassificacoesRastreabilidade(void *ignored, bool modal);
R101_EXPORT int LibExit(void);
R101_EXPORT const char *LibLastError(void);
}
