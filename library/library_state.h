#pragma once

#include <functional>

// What the library keeps between the host's calls: the long-lived objects made at load,
// the thread the entry points belong to, and the text of the last failure.
namespace LibraryState {

// Creates the long-lived objects; runs when the host loads the library.
void Load();
// Releases them; later calls find them gone and do nothing. Called from inside a launch
// (a timer of the host in a modal window's loop) or while a report window runs a dialog
// of its own, it ends the windows' dialogs and finishes once the launch, or the window's
// code, has returned, so nothing is released twice or from under running code.
void Shutdown();
bool IsShutDown();
// Runs when the host unloads the library (not at the process's exit), LibExit or not: what
// would otherwise call into the library's code once it is gone (windows, event filters,
// timers, translators, the application it made, the thread key) is released where that is
// safe.
void Unload();

// Runs a launch, during which a Shutdown waits for it.
void RunLaunch(const std::function<void()> &launch);

// Runs one entry point: only on the thread that owns the entry points, which is the
// caller when no live thread owns them (non-zero at once on any other); no exception
// leaves it; a failure's text is kept for LibLastError and the result is non-zero.
int Guard(const std::function<void()> &body);
// The last failure's text; on a thread other than the owner, the refusal.
const char *LastError();

}
