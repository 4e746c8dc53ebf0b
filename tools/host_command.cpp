#include "tools/host_command.h"

#include "tools/command_line.h"
#include "tools/executable_folder.h"
#include "base/error.h"
#include "library/entry_points.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace {

const char *kHelp = R"(Usage: r101 open --database FILE --user NAME [--company CODE] [--switch-company CODE]
                 [--modeless] [--library FILE]

Loads the plug-in library as the suite's host does, hands it the connection parameters
(password from KORVA_PASSWORD, or asked for without echo; the role password from
KORVA_ROLE_PASSWORD), switches the working company when asked, opens the report window
(modally unless --modeless; then it waits until the window is closed) and shuts the
library down. Opening the window needs a display.

The library is FILE, or R101_LIBRARY when set, or the one beside r101, or the one of the
installation (../lib/r101/ from r101's folder), the first that exists.
)";

class LoadedLibrary {
public:
    explicit LoadedLibrary(const QString &path) : library_(path)
    {
        library_.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!library_.load())
            throw base::Error(QStringLiteral("Cannot load %1: %2").arg(path, library_.errorString()));
    }
    ~LoadedLibrary() { library_.unload(); }
    // The entry point `name`, of the type of the header's declaration `F`.
    template <typename F>
    F *entry(const char *name)
    {
        auto f = reinterpret_cast<F *>(library_.resolve(name));
        if (!f)
            throw base::Error(QStringLiteral("The library has no entry point %1").arg(QLatin1String(name)));
        return f;
    }

private:
    QLibrary library_;
};

// The library named on the command line or in R101_LIBRARY, else the first that exists of
// the one beside r101 (a build folder) and the installation's.
QString pluginLibrary(const QString &option)
{
    if (!option.isEmpty())
        return option;
    if (qEnvironmentVariableIsSet("R101_LIBRARY"))
        return qEnvironmentVariable("R101_LIBRARY");
    const QString beside = ExecutableFolder() + QStringLiteral("/" R101_LIBRARY_FILE);
    const QString installed = ExecutableFolder() + QStringLiteral("/../lib/r101/" R101_LIBRARY_FILE);
    return QFileInfo::exists(beside) || !QFileInfo::exists(installed) ? beside : QFileInfo(installed).canonicalFilePath();
}

// Line breaks inside a value would add lines of their own to the block.
QString blockValue(const QString &value, const QString &what)
{
    if (value.contains(u'\r') || value.contains(u'\n'))
        throw UsageError(QStringLiteral("%1 must not hold a line break").arg(what));
    return value;
}

}

int RunOpenCommand(QStringList args, QTextStream &out)
{
    if (args.contains(QStringLiteral("--help"))) {
        out << kHelp;
        return 0;
    }
    const LoginOptions login = TakeLoginOptions(args);
    const QString switchTo = TakeOption(args, QStringLiteral("--switch-company"));
    const bool modeless = args.removeAll(QStringLiteral("--modeless")) > 0;
    const QString libraryOption = TakeOption(args, QStringLiteral("--library"));
    if (login.database.isEmpty() || login.user.isEmpty() || !args.isEmpty())
        throw UsageError(QStringLiteral("usage: r101 open --database FILE --user NAME [--company CODE] [--switch-company CODE] [--modeless] [--library FILE]"));
    const double switchCode = switchTo.isEmpty() ? 0 : WholeNumberArgument(switchTo, QStringLiteral("--switch-company"));
    const QString password = LoginPassword(login.user);

    const QString libraryPath = pluginLibrary(libraryOption);
    LoadedLibrary library(libraryPath);
    const auto dbSync = library.entry<decltype(DBSyncXE)>("DBSyncXE");
    const auto setEmpresa = library.entry<decltype(SetEmpresa)>("SetEmpresa");
    const auto libExit = library.entry<decltype(LibExit)>("LibExit");
    const auto lastError = library.entry<decltype(LibLastError)>("LibLastError");
    const auto launch = library.entry<decltype(Ex_F_RResumoDesclassificacoesRastreabilidade)>("Ex_F_RResumoDesclassificacoesRastreabilidade");
    out << "Loaded " << libraryPath << "\n";

    const QByteArray block = QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\n")
                                 .arg(blockValue(QFileInfo(login.database).absoluteFilePath(), QStringLiteral("--database")),
                                      blockValue(login.user, QStringLiteral("--user")), blockValue(password, QStringLiteral("The password")))
                                 .toUtf8()
                             + (login.company.isEmpty() ? QByteArray() : ("DEFAULT COMPANY=" + login.company.toUtf8() + "\r\n"));
    auto check = [&](int result, const QString &call) {
        out.flush();
        if (result != 0) {
            const QString error = QString::fromUtf8(lastError());
            libExit();
            throw base::Error(QStringLiteral("%1 failed: %2").arg(call, error));
        }
        out << call << ": ok\n";
        out.flush();
    };
    check(dbSync(nullptr, nullptr, block.constData()),
          QStringLiteral("DBSyncXE (database %1, user %2, default company %3)")
              .arg(login.database, login.user.toUpper(), login.company.isEmpty() ? QStringLiteral("none") : login.company));
    if (!switchTo.isEmpty())
        check(setEmpresa(switchCode), QStringLiteral("SetEmpresa(%1)").arg(switchTo));
    check(launch(nullptr, !modeless), modeless ? QStringLiteral("Ex_F_RResumoDesclassificacoesRastreabilidade (non-modal)")
                                              : QStringLiteral("Ex_F_RResumoDesclassificacoesRastreabilidade (modal)"));
    // A non-modal window lives on the host's event loop until the user closes it.
    if (modeless && QCoreApplication::instance())
        QCoreApplication::exec();
    check(libExit(), QStringLiteral("LibExit"));
    return 0;
}
