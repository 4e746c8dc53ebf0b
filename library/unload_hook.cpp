#include "library/library_state.h"

namespace {

// At the process's exit the library's static objects are destroyed before the function
// below runs; when the host unloads the library it runs first, with everything still there.
bool staticsDestroyed = false;
struct MarkStaticsDestroyed {
    ~MarkStaticsDestroyed() { staticsDestroyed = true; }
} mark;

__attribute__((destructor)) void unloading()
{
    if (!staticsDestroyed)
        LibraryState::Unload();
}

}
