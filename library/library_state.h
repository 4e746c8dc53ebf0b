#pragma once

#include <QString>
#include <functional>

// What the library keeps between the host's calls: the long-lived objects made at load
// and the text of the last failure.
namespace LibraryState {

// Creates the long-lived objects; runs when the host loads the library.
void Load();
// Releases them; later calls find them gone and do nothing.
void Shutdown();
bool IsShutDown();

// Runs one entry point: no exception leaves it; a failure's text is kept for
// LibLastError and the result is non-zero.
int Guard(const std::function<void()> &body);
const char *LastError();

}
