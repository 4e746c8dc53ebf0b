#include "library/host_process_state.h"

#include <clocale>
#include <csignal>
#include <iterator>
#include <string>

namespace {

// The signals of the C library on Windows.
constexpr int kSignals[] = {SIGINT, SIGILL, SIGFPE, SIGSEGV, SIGTERM, SIGBREAK, SIGABRT};
using Handler = void (*)(int);

}

struct KeepHostProcessState::Saved {
    std::string locale;
    Handler handlers[std::size(kSignals)] = {};
};

KeepHostProcessState::KeepHostProcessState() : saved_(std::make_unique<Saved>())
{
    saved_->locale = std::setlocale(LC_ALL, nullptr);
    // The C library tells a handler only by replacing it: the same one goes straight back.
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        saved_->handlers[i] = std::signal(kSignals[i], SIG_DFL);
        std::signal(kSignals[i], saved_->handlers[i]);
    }
}

KeepHostProcessState::~KeepHostProcessState()
{
    std::setlocale(LC_ALL, saved_->locale.c_str());
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        if (saved_->handlers[i] != SIG_ERR)
            std::signal(kSignals[i], saved_->handlers[i]);
    }
}
