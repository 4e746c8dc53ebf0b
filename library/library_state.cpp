#include "library/library_state.h"

#include "session/format_settings.h"
#include "library/application.h"
#include "session/global_library.h"
#include "library/report_launch.h"
#include "library/qt_translations.h"

#include <QByteArray>
#include <QApplication>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace LibraryState {
namespace {

std::unique_ptr<TGlobal_Library> globalLibrary;
bool shutDown = false;
int launchesRunning = 0;
std::atomic<std::thread::id> ownerThread;
// Written by the owner thread only. (A thread_local text would keep the library from ever
// being unloaded: the C library pins a library whose thread-local objects have destructors.)
QByteArray lastError;
const std::chrono::milliseconds kIdleRecheck(100);

const char kOtherThread[] = "Chamada recusada: as funções da biblioteca pertencem à linha de execução que as chamou primeiro "
                            "(a da interface do programa hospedeiro)";

// Builds the long-lived objects when the host loads the library.
struct LoadTime {
    LoadTime() { Load(); }
} loadTime;

void releaseAll()
{
    // Windows still open read through the session module: they go first.
    ReleaseReportWindows();
    Global_Library = nullptr;
    globalLibrary.reset();
    RemoveQtTranslations();
    ReleaseApplication();
}

// Releases everything once no launch and no report window's own code runs below the
// caller; until then it ends the report windows' dialogs, so that they return.
void releaseWhenIdle()
{
    if (launchesRunning == 0 && !ReportWindowsBusy()) {
        releaseAll();
        return;
    }
    EndReportWindows();
    if (launchesRunning > 0)
        return; // the launch's end comes back here
    // A window that is only unwinding is looked at again at the next turn of the loop, before
    // the host's loop may end; a modal dialog the library could not end stays until its user
    // closes it, and is waited for without keeping the host busy.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(kIdleRecheck, &releaseWhenIdle);
        return;
    }
    // Qt delivers a deferred deletion at the loop's next turn, after the code that posted it.
    auto *retry = new QObject;
    QObject::connect(retry, &QObject::destroyed, &releaseWhenIdle);
    retry->deleteLater();
}

void finishLaunch()
{
    if (--launchesRunning == 0 && shutDown)
        releaseWhenIdle();
}

// The session, the windows and Qt's widgets all belong to one thread: the first caller's.
bool claimedByThisThread()
{
    std::thread::id expected;
    const std::thread::id self = std::this_thread::get_id();
    return ownerThread.compare_exchange_strong(expected, self) || expected == self;
}

}

void Load()
{
    globalLibrary = std::make_unique<TGlobal_Library>();
    Global_Library = globalLibrary.get();
    FormatSettings::SetShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    FormatSettings::UseBrazilianFormatsInCLocale();
}

void Shutdown()
{
    if (shutDown)
        return;
    shutDown = true;
    releaseWhenIdle();
}

bool IsShutDown() { return shutDown; }

void RunLaunch(const std::function<void()> &launch)
{
    ++launchesRunning;
    try {
        launch();
    } catch (...) {
        finishLaunch();
        throw;
    }
    finishLaunch();
}

int Guard(const std::function<void()> &body)
{
    if (!claimedByThisThread())
        return 1;
    try {
        body();
        lastError.clear();
        return 0;
    } catch (const std::exception &e) {
        lastError = e.what();
    } catch (...) {
        lastError = "Falha desconhecida dentro da biblioteca";
    }
    if (lastError.isEmpty())
        lastError = "Falha desconhecida dentro da biblioteca";
    return 1;
}

const char *LastError()
{
    const std::thread::id owner = ownerThread.load();
    // Any call from another thread was refused, so that is its last error.
    return owner == std::thread::id() || owner == std::this_thread::get_id() ? lastError.constData() : kOtherThread;
}

}
