#include "library/library_state.h"

#include "base/error.h"
#include "session/format_settings.h"
#include "library/application.h"
#include "session/global_library.h"
#include "library/report_launch.h"
#include "library/qt_translations.h"
#include "reportengine/font_stand_ins.h"

#include <QByteArray>
#include <QApplication>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <pthread.h>

namespace LibraryState {
namespace {

std::unique_ptr<TGlobal_Library> globalLibrary;
bool shutDown = false;
int launchesRunning = 0;
// Written by the owner thread only. (A thread_local text would keep the library from ever
// being unloaded: the C library pins a library whose thread-local objects have destructors.)
QByteArray lastError;
const std::chrono::milliseconds kIdleRecheck(100);
// Context of the library's own timers and retries: deleting it cancels them, so none fires
// into the library once it is gone.
QObject *timerOwner = nullptr;

const char kOtherThread[] = "Chamada recusada: as funções da biblioteca pertencem à linha de execução que as chamou primeiro, "
                            "enquanto ela existir (a da interface do programa hospedeiro)";

// Each calling thread gets a ticket of its own, kept under a thread key: a thread id is
// reused by later threads, a ticket never. The key's destructor gives the entry points up
// when their owner ends.
std::atomic<std::uintptr_t> ownerTicket = 0;
std::atomic<std::uintptr_t> lastTicket = 0;
pthread_key_t ticketKey;

void ownerEnded(void *ticket)
{
    std::uintptr_t expected = reinterpret_cast<std::uintptr_t>(ticket);
    ownerTicket.compare_exchange_strong(expected, 0);
}

std::uintptr_t thisThreadsTicket() { return reinterpret_cast<std::uintptr_t>(pthread_getspecific(ticketKey)); }

// Builds the long-lived objects when the host loads the library.
struct LoadTime {
    LoadTime()
    {
        pthread_key_create(&ticketKey, &ownerEnded);
        Load();
    }
} loadTime;

// Qt's objects may only be released on the thread their application runs on; elsewhere
// they are left to the process's end.
bool onTheApplicationsThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return !application || application->thread() == QThread::currentThread();
}

void releaseAll()
{
    // Windows still open read through the session module: they go first.
    if (onTheApplicationsThread()) {
        delete timerOwner;
        timerOwner = nullptr;
        ReleaseReportWindows();
        RemoveQtTranslations();
        reportengine::RemoveFontStandIns();
        ReleaseApplication();
    }
    Global_Library = nullptr;
    globalLibrary.reset();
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
    if (!timerOwner)
        timerOwner = new QObject;
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(kIdleRecheck, timerOwner, &releaseWhenIdle);
        return;
    }
    // Qt delivers a deferred deletion at the loop's next turn, after the code that posted it.
    auto *retry = new QObject;
    QObject::connect(retry, &QObject::destroyed, timerOwner, &releaseWhenIdle);
    retry->deleteLater();
}

void finishLaunch()
{
    if (--launchesRunning == 0 && shutDown)
        releaseWhenIdle();
}

// The session, the windows and Qt's widgets belong to one thread at a time: the caller's
// while no other thread owns them.
bool claimedByThisThread()
{
    std::uintptr_t self = thisThreadsTicket();
    if (self == 0) {
        self = ++lastTicket;
        pthread_setspecific(ticketKey, reinterpret_cast<void *>(self));
    }
    std::uintptr_t expected = 0;
    return ownerTicket.compare_exchange_strong(expected, self) || expected == self;
}

}

void Load()
{
    globalLibrary = std::make_unique<TGlobal_Library>();
    Global_Library = globalLibrary.get();
    FormatSettings::SetShortDateFormat(QStringLiteral("dd/mm/yyyy"));
}

void Unload()
{
    // A thread that ends later must not call into the unloaded code.
    pthread_key_delete(ticketKey);
    shutDown = true;
    // A host that lets the library go without LibExit and keeps running Qt, its own loop or a
    // copy of the library loaded again, must not meet the library's windows, filters, timers,
    // translators or application again. Code of the library still below on the stack is the
    // host's doing; releasing under it would only move the crash.
    if (launchesRunning == 0 && !ReportWindowsBusy()) {
        releaseAll();
        return;
    }
    Global_Library = nullptr;
    globalLibrary.reset();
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
        lastError = base::ErrorText(e).toUtf8();
    } catch (...) {
        lastError = "Falha desconhecida dentro da biblioteca";
    }
    if (lastError.isEmpty())
        lastError = "Falha desconhecida dentro da biblioteca";
    return 1;
}

const char *LastError()
{
    const std::uintptr_t owner = ownerTicket.load();
    // Any call from another thread was refused, so that is its last error.
    return owner == 0 || owner == thisThreadsTicket() ? lastError.constData() : kOtherThread;
}

}
