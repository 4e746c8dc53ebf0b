#pragma once

#include <memory>

// Keeps what a QApplication made for the host would change in the host's process: the C
// locale of every category (Qt sets it from the environment; the host's printf and strtod
// read it) and the signal dispositions. Taken when made, put back when it ends.
class KeepHostProcessState {
public:
    KeepHostProcessState();
    ~KeepHostProcessState();
    KeepHostProcessState(const KeepHostProcessState &) = delete;
    KeepHostProcessState &operator=(const KeepHostProcessState &) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};
