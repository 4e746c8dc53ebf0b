#pragma once

#include <functional>

// Runs `writes` so that a write of this thread past the file-size limit (RLIMIT_FSIZE) fails
// with EFBIG and no SIGXFSZ reaches the process, whose own disposition of it stays as it was:
// the library's writes must not end the host that loaded it.
void HoldingFileSizeSignal(const std::function<void()> &writes);
