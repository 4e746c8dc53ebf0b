#include "tools/process_setup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

void KeepFileSizeLimitFromEndingTheProcess() { std::signal(SIGXFSZ, SIG_IGN); }

void WriteStandardOutputAsIs() {}

void DrawWithoutDisplay()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    // A new folder of this command's own (made 0700, never through a link), removed when it
    // ends: a fixed name in the shared temporary folder could be another user's beforehand.
    static const QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/r101-runtime-XXXXXX"));
    if (runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
}
