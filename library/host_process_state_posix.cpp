/*
 * Records the locale and signal dispositions on construction, then restores the locale and the
 * signals whose handler has changed on destruction.
 */
#include "library/host_process_state.h"

#include <clocale>
#include <csignal>
#include <string>

struct KeepHostProcessState::Saved {
    // An owned copy, since later setlocale calls may overwrite the returned text.
    std::string locale;
    struct sigaction signals[NSIG] = {};
    // False where sigaction refused the number, as for signals the C library reserves; those are
    // left alone.
    bool known[NSIG] = {};
};

KeepHostProcessState::KeepHostProcessState() : saved_(std::make_unique<Saved>())
{
    // The composite name of every category, which setlocale takes back as it stands.
    saved_->locale = std::setlocale(LC_ALL, nullptr);
    for (int signal = 1; signal < NSIG; ++signal)
        saved_->known[signal] = sigaction(signal, nullptr, &saved_->signals[signal]) == 0;
}

KeepHostProcessState::~KeepHostProcessState()
{
    std::setlocale(LC_ALL, saved_->locale.c_str());
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction now {};
        if (saved_->known[signal] && sigaction(signal, nullptr, &now) == 0 && now.sa_handler != saved_->signals[signal].sa_handler)
            sigaction(signal, &saved_->signals[signal], nullptr);
    }
}
