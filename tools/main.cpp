#include "tools/command_line.h"
#include "tools/db_command.h"
#include "tools/export_command.h"
#include "tools/host_command.h"
#include "tools/process_setup.h"
#include "tools/trace_command.h"
#include "session/format_settings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstring>
#include <memory>
#include <QTextStream>
#include <cstdio>

namespace {

const char *kHelp = R"(r101: the R101 report plug-in's command

Usage:
  r101 db ...      create and fill a suite database (r101 db --help)
  r101 open ...    load the library as the suite's host does (r101 open --help)
  r101 export ...  write the report as PDF or CSV without a window (r101 export --help)
  r101 trace ...   the carcass halves behind one count of the report (r101 trace --help)
  r101 --help      this text
  r101 --version   the version
)";

}

int main(int argc, char **argv)
{
    KeepFileSizeLimitFromEndingTheProcess();
    const bool exporting = argc > 1 && (std::strcmp(argv[1], "export") == 0 || std::strcmp(argv[1], "trace") == 0);
    // As the suite's host, "open" leaves the application object to the library.
    const bool hosting = argc > 1 && std::strcmp(argv[1], "open") == 0;
    std::unique_ptr<QCoreApplication> app;
    if (exporting) {
        DrawWithoutDisplay();
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else if (!hosting) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    FormatSettings::UseBrazilianFormatsInCLocale();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout), err(stderr);
    try {
        if (args.isEmpty() || args.first() == u"--help" || args.first() == u"-h") {
            out << kHelp;
            return args.isEmpty() ? 2 : 0;
        }
        if (args.first() == u"--version") {
            out << "r101 " R101_VERSION "\n";
            return 0;
        }
        const QString command = args.takeFirst();
        if (command == u"db")
            return RunDbCommand(args, out);
        if (command == u"open")
            return RunOpenCommand(args, out);
        if (command == u"export")
            return RunExportCommand(args, out);
        if (command == u"trace")
            return RunTraceCommand(args, out);
        throw UsageError(QStringLiteral("Unknown command '%1' (see r101 --help)").arg(command));
    } catch (const UsageError &e) {
        err << "r101: " << e.what() << "\n";
        return 2;
    } catch (const std::exception &e) {
        err << "r101: " << e.what() << "\n";
        return 1;
    }
}
