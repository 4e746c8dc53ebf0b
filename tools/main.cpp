/*
 * Entry point of r101: prepares the process, creates the kind of Qt application the command needs,
 * and passes the remaining arguments to that command. Commands return the exit status or throw;
 * exceptions become a message on the error output and status 1 or 2 here.
 */
#include "base/error.h"
#include "tools/command_line.h"
#include "tools/db_command.h"
#include "tools/export_command.h"
#include "tools/host_command.h"
#include "tools/oracle_check_command.h"
#include "tools/process_setup.h"
#include "tools/trace_command.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstring>
#include <memory>
#include <QTextStream>
#include <cstdio>

namespace {

const char *kHelp = R"(r101: o comando da biblioteca do relatório R101

Uso:
  r101 db ...      cria e preenche um banco da suíte (r101 db --help)
  r101 open ...    carrega a biblioteca como o programa da suíte faz (r101 open --help)
  r101 export ...  grava o relatório em arquivos, sem janela (r101 export --help)
  r101 trace ...   as meias-carcaças por trás de uma contagem do relatório (r101 trace --help)
  r101 oracle-check ...  verifica o servidor Oracle da planta (r101 oracle-check --help)
  r101 --help      este texto
  r101 --version   a versão

O banco (--database BANCO) é o arquivo de um banco da suíte quando existe um arquivo com esse
nome; qualquer outro nome é uma conexão com o servidor Oracle da planta (um alias TNS ou
host:porta/serviço), pelo cliente Oracle da máquina: o que o programa já carregou, senão o
arquivo que R101_OCI_LIBRARY indica, senão o libclntsh.so que o sistema encontrar.
)";

}

int main(int argc, char **argv)
{
    KeepFileSizeLimitFromEndingTheProcess();
    WriteStandardOutputAsIs();
    // Read from the raw arguments, since the application object must be chosen before the argument
    // list below is built.
    const bool exporting = argc > 1 && (std::strcmp(argv[1], "export") == 0 || std::strcmp(argv[1], "trace") == 0);
    // As the suite's host, "open" leaves the application object to the library.
    const bool hosting = argc > 1 && std::strcmp(argv[1], "open") == 0;
    // Stays null for "open"; otherwise it lives until main returns, longer than any command.
    std::unique_ptr<QCoreApplication> app;
    if (exporting) {
        // Must precede the QGuiApplication, which picks its display platform when it is
        // constructed.
        DrawWithoutDisplay();
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else if (!hosting) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Built after the application object, which can take Qt's own options, such as -platform, out
    // of argc and argv.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout), err(stderr);
    try {
        if (args.isEmpty() || args.first() == u"--help" || args.first() == u"-h") {
            out << kHelp;
            // The same text in both cases, but a call without arguments counts as wrong usage.
            return args.isEmpty() ? 2 : 0;
        }
        if (args.first() == u"--version") {
            out << "r101 " R101_VERSION "\n";
            return 0;
        }
        // Removed from the list, so a command sees only its own arguments.
        const QString command = args.takeFirst();
        if (command == u"db")
            return RunDbCommand(args, out);
        if (command == u"open")
            return RunOpenCommand(args, out);
        if (command == u"export")
            return RunExportCommand(args, out);
        if (command == u"trace")
            return RunTraceCommand(args, out);
        if (command == u"oracle-check")
            return RunOracleCheckCommand(args, out);
        throw UsageError(QStringLiteral("comando desconhecido: '%1' (veja r101 --help)").arg(command));
    } catch (const UsageError &e) {
        // Status 2 means the command line was wrong, 1 that the work itself failed. This handler
        // has to stay ahead of the general one.
        err << "r101: " << e.what() << "\n";
        return 2;
    } catch (const std::exception &e) {
        err << "r101: " << base::ErrorText(e) << "\n";
        return 1;
    }
}
