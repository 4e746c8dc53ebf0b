#include "library/application.h"

#include "base/error.h"
#include "library/display_check.h"
#include "library/host_process_state.h"
#include "library/qt_files.h"

#include <QApplication>
#include <QThread>

namespace {

// A plain pointer on purpose: a host that ends without LibExit must not see Qt torn down
// by a static destructor after Qt's own globals are gone. The process's end reclaims it.
QApplication *ownApplication = nullptr;
// QApplication keeps references to its arguments for its whole life.
int argc = 0;
char applicationName[] = "r101";
char platformOption[] = "-platform";
QByteArray platform;
char *argv[4] = {};

}

void EnsureApplication()
{
    if (QCoreApplication *existing = QCoreApplication::instance()) {
        if (!qobject_cast<QApplication *>(existing))
            throw base::Error(QStringLiteral("O programa hospedeiro tem uma aplicação Qt sem janelas (QApplication): a janela do relatório não pode ser aberta"));
        if (existing->thread() != QThread::currentThread())
            throw base::Error(QStringLiteral("A janela do relatório só pode ser aberta na linha de execução da interface do programa hospedeiro"));
        return;
    }
    for (const QString &folder : QtPluginFolders())
        QCoreApplication::addLibraryPath(folder);
    const UsablePlatform usable = FindUsablePlatform();
    platform = usable.name;
    argc = 3;
    argv[0] = applicationName;
    argv[1] = platformOption;
    argv[2] = platform.data();
    const KeepHostProcessState keep;
    ownApplication = new QApplication(argc, argv);
}

void ReleaseApplication()
{
    delete ownApplication;
    ownApplication = nullptr;
}
