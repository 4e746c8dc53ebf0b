#include "tools/process_setup.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

// Windows has no signal for a file-size limit: the write fails with an error.
void KeepFileSizeLimitFromEndingTheProcess() {}

// The C runtime would write each LF of a PDF as CR LF.
void WriteStandardOutputAsIs() { _setmode(_fileno(stdout), _O_BINARY); }

// Qt's Windows platform draws into memory without showing anything.
void DrawWithoutDisplay() {}
