// A host process for one behaviour of the table in tst_host_safety: loads the library as
// the suite's host does, does what the behaviour names and prints each call's result and
// LibLastError. Its exit code is the status of the behaviour's call (with threads: 1 when
// a call was refused); a crash or an abort is the only abnormal end.
#include <QAbstractButton>
#include <QApplication>
#include <QWidget>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <thread>
#include <vector>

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
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
        return 2;
    }
    dbSync = reinterpret_cast<DBSyncXE_t>(dlsym(library, "DBSyncXE"));
    setEmpresa = reinterpret_cast<SetEmpresa_t>(dlsym(library, "SetEmpresa"));
    launch = reinterpret_cast<Launch_t>(dlsym(library, "Ex_F_RResumoDesclassificacoesRastreabilidade"));
    libExit = reinterpret_cast<LibExit_t>(dlsym(library, "LibExit"));
    lastError = reinterpret_cast<LibLastError_t>(dlsym(library, "LibLastError"));
    const std::string behaviour = argv[2];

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
    if (report("DBSyncXE", dbSync(nullptr, nullptr, block)) != 0)
        return 1;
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
