#include "output/file_size_signal.h"

#include <csignal>
#include <pthread.h>

namespace {

bool pending()
{
    sigset_t set;
    return sigpending(&set) == 0 && sigismember(&set, SIGXFSZ) == 1;
}

// Blocks SIGXFSZ for this thread while it lives. One the writes raise waits, blocked, for
// this thread: it is taken before the mask is restored, so that it is never delivered. One
// the host had pending already is left to it.
class Held {
public:
    Held()
    {
        sigemptyset(&fileSize_);
        sigaddset(&fileSize_, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &fileSize_, &before_);
        pendingBefore_ = pending();
    }
    ~Held()
    {
        const timespec now{};
        if (!pendingBefore_ && pending())
            sigtimedwait(&fileSize_, nullptr, &now);
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;

private:
    sigset_t fileSize_, before_;
    bool pendingBefore_ = false;
};

}

void HoldingFileSizeSignal(const std::function<void()> &writes)
{
    const Held held;
    writes();
}
