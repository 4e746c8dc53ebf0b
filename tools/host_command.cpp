/*
 * Plays the host program for the report library: loads it at run time, finds its entry points by
 * name and calls them in the order connect, switch company, open the window, exit. The connection
 * data travels as one block of text lines. Each entry point answers with a number, where anything
 * but 0 ends the command with the library's own error text. The loaded library must outlive all
 * calls, so LoadedLibrary keeps it until RunOpenCommand returns.
 */
#include "tools/host_command.h"

#include "tools/command_line.h"
#include "base/executable_folder.h"
#include "base/error.h"
#include "library/entry_points.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace {

const char *kHelp = R"(Uso: r101 open --database BANCO --user NOME [--company CÓDIGO] [--switch-company CÓDIGO]
                [--modeless] [--library ARQUIVO]

Carrega a biblioteca do relatório como o programa hospedeiro da suíte faz, entrega a ela os
parâmetros de conexão (senha de KORVA_PASSWORD, ou pedida sem eco; a senha da atribuição de
KORVA_ROLE_PASSWORD), troca a empresa de trabalho quando pedido, abre a janela do relatório
(modal, a não ser com --modeless; então espera a janela ser fechada) e encerra a biblioteca.
Abrir a janela precisa de uma tela.

A biblioteca é a de --library, ou a de R101_LIBRARY quando definida, ou a que está ao lado
de r101, ou a da instalação (../lib/r101/ a partir da pasta de r101), a primeira que existir.
)";

// Holds the library in memory for its own lifetime; pointers from entry() are dead once it is
// destroyed.
class LoadedLibrary {
public:
    explicit LoadedLibrary(const QString &path) : library_(path)
    {
        // Set before load(): a symbol that cannot be resolved then fails the load, with a message,
        // instead of a later call.
        library_.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!QFileInfo::exists(path))
            throw base::Error(QStringLiteral("Não foi possível carregar %1: o arquivo não existe").arg(path));
        // The loader's own text names what is missing, such as a library it depends on.
        if (!library_.load())
            throw base::Error(QStringLiteral("Não foi possível carregar %1 (%2)").arg(path, library_.errorString()));
    }
    ~LoadedLibrary() { library_.unload(); }
    // The entry point `name`, of the type of the header's declaration `F`.
    template <typename F>
    F *entry(const char *name)
    {
        // The cast is not checked against the library. `F` comes from the header through decltype,
        // so header and library must agree on the signature.
        auto f = reinterpret_cast<F *>(library_.resolve(name));
        if (!f)
            throw base::Error(QStringLiteral("A biblioteca não tem o ponto de entrada %1").arg(QLatin1String(name)));
        return f;
    }

private:
    QLibrary library_;
};

// The library named on the command line or in R101_LIBRARY, else the first that exists of
// the one beside r101 (a build folder) and the installation's.
QString pluginLibrary(const QString &option)
{
    // Returned even when there is no such file; LoadedLibrary then reports the path the user gave.
    // The same goes for R101_LIBRARY, which counts as set even when it is empty.
    if (!option.isEmpty())
        return option;
    if (qEnvironmentVariableIsSet("R101_LIBRARY"))
        return qEnvironmentVariable("R101_LIBRARY");
    const QString beside = ExecutableFolder() + QStringLiteral("/" R101_LIBRARY_FILE);
    const QString installed = ExecutableFolder() + QStringLiteral("/../lib/r101/" R101_LIBRARY_FILE);
    // The file beside r101 wins when it exists. The installed one is taken only when it alone
    // exists, with the ".." resolved out of its path. With neither, the path beside r101 is
    // returned, so the load error names that one.
    return QFileInfo::exists(beside) || !QFileInfo::exists(installed) ? beside : QFileInfo(installed).canonicalFilePath();
}

// Line breaks inside a value would add lines of their own to the block.
QString blockValue(const QString &value, const QString &what)
{
    if (value.contains(u'\r') || value.contains(u'\n'))
        throw UsageError(QStringLiteral("%1 não pode ter quebra de linha").arg(what));
    return value;
}

}

int RunOpenCommand(const QStringList &args, QTextStream &out)
{
    CommandLine line(QStringLiteral("open"), LoginOptionList()
                                                 + QList<QCommandLineOption>{ValueOption(QStringLiteral("switch-company"), QStringLiteral("CÓDIGO")),
                                                                             QCommandLineOption(QStringLiteral("modeless")),
                                                                             ValueOption(QStringLiteral("library"), QStringLiteral("ARQUIVO"))});
    if (!line.parse(args)) {
        out << kHelp;
        return 0;
    }
    const LoginOptions login = LoginOptionsOf(line);
    const QString switchTo = line.value(QStringLiteral("switch-company"));
    const bool modeless = line.isSet(QStringLiteral("modeless"));
    const QString libraryOption = line.value(QStringLiteral("library"));
    line.expectPositional(0, 0, QStringLiteral("--database BANCO --user NOME"));
    // Checked before the password is asked for, so a mistyped code fails early. The 0 only fills
    // the gap when the option is absent; whether to switch is decided by `switchTo`.
    const double switchCode = switchTo.isEmpty() ? 0 : WholeNumberArgument(switchTo, QStringLiteral("--switch-company"));
    const QString password = LoginPassword(login.user);

    const QString libraryPath = pluginLibrary(libraryOption);
    LoadedLibrary library(libraryPath);
    // All five are looked up before the first call, so a library lacking one is turned down before
    // it has connected to anything.
    const auto dbSync = library.entry<decltype(DBSyncXE)>("DBSyncXE");
    const auto setEmpresa = library.entry<decltype(SetEmpresa)>("SetEmpresa");
    const auto libExit = library.entry<decltype(LibExit)>("LibExit");
    const auto lastError = library.entry<decltype(LibLastError)>("LibLastError");
    const auto launch = library.entry<decltype(Ex_F_RResumoDesclassificacoesRastreabilidade)>("Ex_F_RResumoDesclassificacoesRastreabilidade");
    out << "Carregada " << libraryPath << "\n";

    // One NAME=value line each, ended by CR LF, in UTF-8. The three values go into a single arg()
    // call, which replaces the markers in one pass: a password containing "%1" stays as typed,
    // where chained calls would replace it. The company line is left out when none was given.
    const QByteArray block = QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\n")
                                 .arg(blockValue(login.database, QStringLiteral("--database")),
                                      blockValue(login.user, QStringLiteral("--user")), blockValue(password, QStringLiteral("A senha")))
                                 .toUtf8()
                             + (login.company.isEmpty() ? QByteArray() : ("DEFAULT COMPANY=" + login.company.toUtf8() + "\r\n"));
    // Takes the result of a call already made and prints it at once, so that the progress is
    // visible while a window is open.
    auto check = [&](int result, const QString &call) {
        out.flush();
        if (result != 0) {
            // Copied into a QString before libExit(), as the text belongs to the library being
            // shut down.
            const QString error = QString::fromUtf8(lastError());
            libExit();
            throw base::Error(QStringLiteral("%1 falhou: %2").arg(call, error));
        }
        out << call << ": ok\n";
        out.flush();
    };
    check(dbSync(nullptr, nullptr, block.constData()),
          QStringLiteral("DBSyncXE (banco %1, usuário %2, empresa padrão %3)")
              .arg(login.database, login.user.toUpper(), login.company.isEmpty() ? QStringLiteral("nenhuma") : login.company));
    if (!switchTo.isEmpty())
        check(setEmpresa(switchCode), QStringLiteral("SetEmpresa(%1)").arg(switchTo));
    check(launch(nullptr, !modeless), modeless ? QStringLiteral("Ex_F_RResumoDesclassificacoesRastreabilidade (não modal)")
                                              : QStringLiteral("Ex_F_RResumoDesclassificacoesRastreabilidade (modal)"));
    // A non-modal window lives on the host's event loop until the user closes it.
    if (modeless && QCoreApplication::instance())
        QCoreApplication::exec();
    // Must come before the return, where `library` goes out of scope and is unloaded.
    check(libExit(), QStringLiteral("LibExit"));
    return 0;
}
