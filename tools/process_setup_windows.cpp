#include "tools/process_setup.h"

// Windows has no signal for a file-size limit: the write fails with an error.
void KeepFileSizeLimitFromEndingTheProcess() {}

// Qt's Windows platform draws into memory without showing anything.
void DrawWithoutDisplay() {}
