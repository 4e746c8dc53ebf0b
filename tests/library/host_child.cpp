// A host process for one behaviour of the table in tst_host_safety: loads the library as
// the suite's host does, does what the behaviour names and prints each call's result and
// LibLastError. Its exit code is the status of the behaviour's call (with threads: 1 when
// a call was refused); a crash or an abort is the only abnormal end.
#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QMessageBox>
#include <QLocale>
#include <QPalette>
#include <QStyle>
#include <QWidget>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <pthread.h>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using DBSyncXE_t = int (*)(void *, void *, const char *);
using SetEmpresa_t = int (*)(double);
using Launch_t = int (*)(void *, bool);
using LibExit_t = int (*)();
using LibLastError_t = const char *(*)();

DBSyncXE_t dbSync;
SetEmpresa_t setEmpresa;
Launch_t launch;
LibExit_t libExit;
LibLastError_t lastError;

// What to do once a modal report window runs its loop: close it, or something else.
std::function<void()> insideModal = [] { QApplication::activeModalWidget()->close(); };

void whenModal()
{
    QTimer::singleShot(20, [] {
        if (QApplication::activeModalWidget())
            insideModal();
        else
            whenModal();
    });
}

// Runs when the library makes its QApplication: waits for the modal window from inside
// its loop, as a host's timer would.
void onApplication()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { whenModal(); }, Qt::QueuedConnection);
}
Q_COREAPP_STARTUP_FUNCTION(onApplication)

// What a library may not leave changed in its host's process, as text.
std::string processState()
{
    std::ostringstream state;
    for (const int category : {LC_CTYPE, LC_NUMERIC, LC_TIME, LC_COLLATE, LC_MONETARY, LC_MESSAGES})
        state << "locale " << category << ": " << std::setlocale(category, nullptr) << "\n";
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) == 0)
            state << "signal " << signal << ": " << reinterpret_cast<void *>(action.sa_handler) << " " << action.sa_flags << "\n";
    }
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("Umask:"))
            state << line << "\n";
    char folder[4096] = {};
    state << "folder: " << (getcwd(folder, sizeof folder) ? folder : "?") << "\n";
    for (char **variable = environ; *variable; ++variable)
        state << "environment: " << *variable << "\n";
    return state.str();
}

// What a library may not leave changed in its host's Qt, as text.
std::string qtState()
{
    std::ostringstream state;
    state << "default locale: " << QLocale().name().toStdString() << ", reads 1.500 as " << QLocale().toDouble(QStringLiteral("1.500")) << "\n";
    state << "Qt's Print: " << QCoreApplication::translate("QPrintDialog", "Print").toStdString() << "\n";
    state << "style: " << QApplication::style()->name().toStdString() << "\n";
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Button, QPalette::Highlight})
        state << "palette " << role << ": " << QApplication::palette().color(role).name().toStdString() << "\n";
    state << "font: " << QApplication::font().toString().toStdString() << "\n";
    state << "quit on last window closed: " << QApplication::quitOnLastWindowClosed() << "\n";
    return state.str();
}

// The fonts standing in for missing ones, which a window showing needs.
std::string fontStandIns()
{
    std::ostringstream state;
    for (const QString &family : QFont::substitutions())
        state << "font substitute for " << family.toStdString() << ": " << QFont::substitutes(family).join(u',').toStdString() << "\n";
    return state.str();
}

// Prints the lines of `after` that differ from `before`; 0 when there are none.
int reportChanges(const char *when, const std::string &before, const std::string &after)
{
    std::istringstream a(before), b(after);
    int changed = 0;
    for (std::string was, is; static_cast<bool>(std::getline(a, was)) | static_cast<bool>(std::getline(b, is)); was.clear(), is.clear())
        if (was != is) {
            std::printf("changed %s: '%s' -> '%s'\n", when, was.c_str(), is.c_str());
            ++changed;
        }
    std::printf("process state changes %s: %d\n", when, changed);
    std::fflush(stdout);
    return changed != 0;
}

// Larger writable regions are a sanitizer's shadow memory, reserved and mostly never touched.
const unsigned long kLargestHeapRegion = 1ul << 28;

// Copies of `secret` (UTF-8 or UTF-16) in the process's writable memory but its main stack,
// where the environment and this function's own buffers live.
int secretCopies(const char *secret)
{
    char utf8[128] = {};
    char utf16[256] = {};
    const size_t length = std::strlen(secret);
    if (length == 0 || length >= sizeof utf8)
        return -1;
    std::memcpy(utf8, secret, length);
    for (size_t i = 0; i < length; ++i)
        utf16[2 * i] = secret[i];
    const size_t chunk = 1 << 20;
    void *mapped = mmap(nullptr, chunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    auto *buffer = static_cast<char *>(mapped);
    const int memory = open("/proc/self/mem", O_RDONLY);
    int found = 0;
    FILE *maps = std::fopen("/proc/self/maps", "r");
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long begin = 0, end = 0;
        char permissions[8] = {};
        if (std::sscanf(line, "%lx-%lx %7s", &begin, &end, permissions) != 3 || permissions[0] != 'r' || permissions[1] != 'w' ||
            std::strstr(line, "[stack]") || std::strstr(line, "[v") || begin == reinterpret_cast<unsigned long>(mapped) ||
            end - begin > kLargestHeapRegion)
            continue;
        // Chunks overlap by a needle's length, so that no copy is cut in two.
        for (unsigned long at = begin; at < end; at += chunk - 2 * length) {
            const ssize_t got = pread(memory, buffer, std::min<unsigned long>(chunk, end - at), static_cast<off_t>(at));
            for (const auto &[needle, size] : {std::pair<const char *, size_t>{utf8, length}, {utf16, 2 * length}})
                for (const char *from = buffer; got > 0;) {
                    const void *hit = memmem(from, static_cast<size_t>(buffer + got - from), needle, size);
                    if (!hit)
                        break;
                    ++found;
                    from = static_cast<const char *>(hit) + 1;
                }
            if (got <= 0 || at + chunk >= end)
                break;
        }
    }
    std::fclose(maps);
    close(memory);
    std::memset(buffer, 0, chunk);
    munmap(mapped, chunk);
    return found;
}

// Bytes a file of the process may grow to, from here on.
void limitFileSize(rlim_t bytes)
{
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

bool fileSizeSignalBlocked()
{
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, SIGXFSZ) == 1;
}

// Prints the modal report window's report (to Report.pdf: there is no printer) past a
// file-size limit, accepting the print dialog and printing and closing the error shown.
void printPastTheFileSizeLimit()
{
    auto *answer = new QTimer(qApp);
    QObject::connect(answer, &QTimer::timeout, [] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            std::printf("error shown: %s\n", qPrintable(box->text()));
            std::fflush(stdout);
            box->close();
        } else if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && dialog->objectName() != "F_RResumoDesclassificacoesRastreabilidade") {
            dialog->accept();
        }
    });
    answer->start(50);
    QWidget *window = QApplication::activeModalWidget();
    limitFileSize(256); // less than the PDF of a report without lots
    window->findChild<QAbstractButton *>("B_Imprime")->click();
    std::printf("SIGXFSZ blocked after printing: %s\n", fileSizeSignalBlocked() ? "yes" : "no");
    window->close();
}

// The address ranges the file at `path` is mapped at.
std::vector<std::pair<unsigned long, unsigned long>> mappingsOf(const char *path)
{
    std::vector<std::pair<unsigned long, unsigned long>> ranges;
    char *real = realpath(path, nullptr);
    std::ifstream maps("/proc/self/maps");
    for (std::string line; real && std::getline(maps, line);) {
        unsigned long begin = 0, end = 0;
        if (line.ends_with(std::string(" ") + real) && std::sscanf(line.c_str(), "%lx-%lx", &begin, &end) == 2)
            ranges.emplace_back(begin, end);
    }
    std::free(real);
    return ranges;
}

// Takes the addresses an unloaded library was mapped at, so that a call into its code that
// anything kept faults at once, and a copy loaded again lands elsewhere. Prints how many
// ranges were still mapped (not unloaded).
void occupy(const std::vector<std::pair<unsigned long, unsigned long>> &ranges)
{
    int stillMapped = 0;
    for (const auto &[begin, end] : ranges)
        stillMapped += mmap(reinterpret_cast<void *>(begin), end - begin, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0) ==
                       MAP_FAILED;
    if (ranges.empty())
        std::printf("the library's mappings were not found\n");
    else
        std::printf("ranges of the unloaded library still mapped: %d of %zu\n", stillMapped, ranges.size());
    std::fflush(stdout);
}

void resolveEntryPoints(void *library)
{
    dbSync = reinterpret_cast<DBSyncXE_t>(dlsym(library, "DBSyncXE"));
    setEmpresa = reinterpret_cast<SetEmpresa_t>(dlsym(library, "SetEmpresa"));
    launch = reinterpret_cast<Launch_t>(dlsym(library, "Ex_F_RResumoDesclassificacoesRastreabilidade"));
    libExit = reinterpret_cast<LibExit_t>(dlsym(library, "LibExit"));
    lastError = reinterpret_cast<LibLastError_t>(dlsym(library, "LibLastError"));
}

// Types a key into every visible window, paints it, and lets Qt deliver what is pending.
void typeAndPaint()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(window, &press);
            window->repaint();
        }
    QApplication::processEvents();
}

int report(const char *call, int result)
{
    std::printf("%s: %d %s\n", call, result, lastError());
    std::fflush(stdout);
    return result;
}

}

int main(int argc, char **argv)
{
    const char *block = std::getenv("R101_BLOCK");
    if (argc != 3 || !block) {
        std::fprintf(stderr, "usage: R101_BLOCK=... host_child LIBRARY BEHAVIOUR\n");
        return 2;
    }
    const std::string behaviour = argv[2];
    std::unique_ptr<QApplication> hostApplication;
    if (behaviour == "the host's Qt state kept")
        hostApplication = std::make_unique<QApplication>(argc, argv);
    // Only where it is compared: it holds the environment, passwords included.
    const std::string stateBefore = behaviour == "process state kept" ? processState()
                                    : hostApplication                 ? processState() + qtState()
                                                                      : std::string();
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
        return 2;
    }
    resolveEntryPoints(library);

    if (behaviour == "four threads at once") {
        std::atomic<int> ready = 0, succeeded = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&] {
                for (++ready; ready < 4;)
                    std::this_thread::yield();
                if (report("DBSyncXE", dbSync(nullptr, nullptr, block)) == 0)
                    ++succeeded;
            });
        for (auto &thread : threads)
            thread.join();
        std::printf("%d of 4 succeeded\n", succeeded.load());
        return succeeded < 4 ? 1 : 0;
    }
    if (behaviour == "a worker called first and ended") {
        pthread_t worker = 0;
        std::thread first([&] {
            worker = pthread_self();
            report("DBSyncXE from a worker", dbSync(nullptr, nullptr, block));
        });
        first.join();
        int result = report("DBSyncXE", dbSync(nullptr, nullptr, block));
        // glibc hands the ended worker's id to the next thread: it must not pass for the owner.
        std::thread([&] {
            std::printf("same thread id as the worker: %s\n", pthread_equal(worker, pthread_self()) ? "yes" : "no");
            result |= !report("SetEmpresa from a later thread", setEmpresa(1));
        }).join();
        return result | report("LibExit", libExit());
    }
    if (behaviour == "DBSyncXE past the file-size limit")
        limitFileSize(16 * 1024); // less than the embedded database's shared memory takes
    if (behaviour == "a server name of 100 MB") {
        const std::string huge = "SERVER NAME=" + std::string(100 << 20, 'x') + "\nUSER NAME=HOST\nPASSWORD=x\n";
        const auto start = std::chrono::steady_clock::now();
        const int result = dbSync(nullptr, nullptr, huge.c_str());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const size_t length = std::strlen(lastError());
        std::printf("DBSyncXE: %d in %.1f s; LibLastError within 1000 bytes: %s; %.300s\n", result, took.count(),
                    length <= 1000 ? "yes" : "no", lastError());
        return result;
    }
    if (report("DBSyncXE", dbSync(nullptr, nullptr, block)) != 0)
        return 1;
    if (behaviour == "secrets wiped") {
        const char *login = std::getenv("R101_LOGIN_SECRET");
        const char *role = std::getenv("KORVA_ROLE_PASSWORD");
        int result = 0;
        std::printf("role password copies once connected: %d\n", secretCopies(role));
        result |= report("SetEmpresa", setEmpresa(1));
        result |= report("DBSyncXE again", dbSync(nullptr, nullptr, block)); // its company reconnects
        result |= report("LibExit", libExit());
        std::printf("role password copies after LibExit: %d\n", secretCopies(role));
        std::printf("login password copies after LibExit: %d\n", secretCopies(login));
        return result;
    }
    if (behaviour == "non-modal launch, unloaded without LibExit, loaded again") {
        int result = report("launch", launch(nullptr, false));
        for (int load = 2; load <= 3; ++load) {
            const auto ranges = mappingsOf(argv[1]);
            std::printf("dlclose: %d\n", dlclose(library));
            occupy(ranges);
            library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
            if (!library)
                return 2;
            resolveEntryPoints(library);
            result |= report("DBSyncXE", dbSync(nullptr, nullptr, block));
            result |= report("launch", launch(nullptr, false));
            typeAndPaint();
        }
        std::printf("the host lived on\n");
        return result | report("LibExit", libExit());
    }
    if (behaviour == "unloaded without LibExit under the host's loop") {
        QApplication host(argc, argv);
        int result = report("launch", launch(nullptr, false));
        QTimer::singleShot(100, [&] {
            const auto ranges = mappingsOf(argv[1]);
            std::printf("dlclose: %d\n", dlclose(library));
            occupy(ranges);
            // The host goes on: its own window, typing, painting, timers.
            auto *own = new QWidget;
            own->show();
            QTimer::singleShot(50, own, &typeAndPaint);
            QTimer::singleShot(400, qApp, &QCoreApplication::quit);
        });
        result |= host.exec();
        std::printf("the host lived on\n");
        return result;
    }
    if (behaviour == "process state kept") {
        int result = report("launch", launch(nullptr, true));
        result |= reportChanges("after the launch", stateBefore, processState());
        result |= report("LibExit", libExit());
        result |= reportChanges("after LibExit", stateBefore, processState());
        dlclose(library);
        return result | reportChanges("after unloading", stateBefore, processState());
    }
    if (behaviour == "the host's Qt state kept") {
        const auto state = [] { return processState() + qtState(); };
        const std::string standInsBefore = fontStandIns();
        int result = reportChanges("after loading", stateBefore, state());
        result |= report("launch", launch(nullptr, true));
        result |= reportChanges("after the launch", stateBefore, state());
        // The host shows no window of its own: closing the report's must not end its loop.
        result |= report("non-modal launch", launch(nullptr, false));
        QTimer::singleShot(100, [] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->isVisible())
                    window->close();
        });
        QTimer::singleShot(600, [] {
            std::printf("the host's loop went on\n");
            QCoreApplication::quit();
        });
        hostApplication->exec();
        result |= reportChanges("after closing the window", stateBefore, state());
        result |= report("LibExit", libExit());
        result |= reportChanges("after LibExit", stateBefore + standInsBefore, state() + fontStandIns());
        dlclose(library);
        return result | reportChanges("after unloading", stateBefore + standInsBefore, state() + fontStandIns());
    }
    if (behaviour == "second thread") {
        int refused = 0;
        std::thread([&] { refused = report("SetEmpresa from a second thread", setEmpresa(1)); }).join();
        report("SetEmpresa", setEmpresa(1));
        report("LibExit", libExit());
        return refused;
    }
    if (behaviour == "non-modal launch, no LibExit")
        return report("launch", launch(nullptr, false));
    if (behaviour == "LibExit inside a non-modal window's preview" || behaviour == "LibExit inside a non-modal window's print dialog") {
        QApplication host(argc, argv);
        insideModal = [] {
            report("LibExit inside", libExit());
            // A dialog the library cannot end is closed by its user.
            QTimer::singleShot(100, [] {
                if (QWidget *modal = QApplication::activeModalWidget())
                    modal->close();
            });
            QTimer::singleShot(300, qApp, &QCoreApplication::quit);
        };
        const int result = report("launch", launch(nullptr, false));
        static const char *button = behaviour.ends_with("preview") ? "B_Visualiza" : "B_Imprime";
        QTimer::singleShot(0, [] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->isVisible() && window->objectName() == "F_RResumoDesclassificacoesRastreabilidade")
                    window->findChild<QAbstractButton *>(button)->click();
        });
        host.exec();
        int left = 0;
        for (QWidget *widget : QApplication::allWidgets())
            left += widget->objectName() == "F_RResumoDesclassificacoesRastreabilidade";
        std::printf("report windows left: %d\n", left);
        return result | report("LibExit", libExit());
    }
    if (behaviour == "LibExit after the host's QApplication") {
        auto *host = new QApplication(argc, argv);
        const int result = report("launch", launch(nullptr, false));
        delete host;
        return result | report("LibExit", libExit());
    }
    if (behaviour == "print past the file-size limit")
        insideModal = printPastTheFileSizeLimit;
    if (behaviour == "LibExit inside a modal launch") {
        insideModal = [] { report("LibExit inside", libExit()); };
        const int result = report("launch", launch(nullptr, true));
        return result | report("LibExit", libExit());
    }
    const int result = report("launch", launch(nullptr, true));
    if (behaviour == "modal launch, no LibExit")
        return result;
    return result | report("LibExit", libExit());
}
