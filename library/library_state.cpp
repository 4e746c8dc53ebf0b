#include "library/library_state.h"

#include "session/format_settings.h"
#include "library/application.h"
#include "session/global_library.h"
#include "library/report_launch.h"

#include <QByteArray>
#include <memory>

namespace LibraryState {
namespace {

std::unique_ptr<TGlobal_Library> globalLibrary;
bool shutDown = false;
QByteArray lastError;

// Builds the long-lived objects when the host loads the library.
struct LoadTime {
    LoadTime() { Load(); }
} loadTime;

}

void Load()
{
    globalLibrary = std::make_unique<TGlobal_Library>();
    Global_Library = globalLibrary.get();
    FormatSettings::SetShortDateFormat(QStringLiteral("dd/mm/yyyy"));
}

void Shutdown()
{
    // Windows still open read through the session module: they go first.
    ReleaseReportWindows();
    Global_Library = nullptr;
    globalLibrary.reset();
    ReleaseApplication();
    shutDown = true;
}

bool IsShutDown() { return shutDown; }

int Guard(const std::function<void()> &body)
{
    try {
        body();
        lastError.clear();
        return 0;
    } catch (const std::exception &e) {
        lastError = e.what();
    } catch (...) {
        lastError = "Unknown failure inside the library";
    }
    if (lastError.isEmpty())
        lastError = "Unknown failure inside the library";
    return 1;
}

const char *LastError() { return lastError.constData(); }

}
