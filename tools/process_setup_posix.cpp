#include "tools/process_setup.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <unistd.h>

void KeepFileSizeLimitFromEndingTheProcess() { std::signal(SIGXFSZ, SIG_IGN); }

void WriteStandardOutputAsIs() {}

void DrawWithoutDisplay()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString runtime = QDir::tempPath() + QStringLiteral("/r101-runtime-%1").arg(getuid());
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
}
