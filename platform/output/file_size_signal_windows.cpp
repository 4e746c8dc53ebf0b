#include "output/file_size_signal.h"

// Windows has no signal for a file-size limit: a write past one fails with an error.
void HoldingFileSizeSignal(const std::function<void()> &writes) { writes(); }
