#include "library/entry_points.h"

#include "session/global_library.h"
#include "library/library_state.h"
#include "library/parameter_block.h"
#include "library/report_launch.h"
#include "base/error.h"

#include <stdexcept>

namespace {

void requireLoaded()
{
    if (LibraryState::IsShutDown())
        throw base::Error(QStringLiteral("LibExit já foi chamada: carregue a biblioteca de novo antes de chamá-la"));
}

// Sets a trimmed value unless it is already there; an absent or empty one removes it.
void applyTrimmed(dataaccess::ConnectionParams &params, const QString &name, const std::optional<QString> &raw)
{
    const QString value = raw ? TrimBlanksAndControls(*raw) : QString();
    if (value.isEmpty())
        params.Remove(name);
    else if (params.Value(name) != value)
        params.SetValue(name, value);
}

}

extern "C" {

int DBSyncXE(void *, void *, const char *parameterBlock)
{
    return LibraryState::Guard([&] {
        requireLoaded();
        const ParameterBlock block = ParseParameterBlock(parameterBlock);
        dataaccess::ConnectionParams &params = Global_Library->DBXConnection.Params();
        applyTrimmed(params, QStringLiteral("Database"), block.serverName);
        applyTrimmed(params, QStringLiteral("User_Name"), block.userName);
        applyTrimmed(params, QStringLiteral("Password"), block.password);
        if (block.defaultCompany && !block.defaultCompany->isEmpty())
            params.SetValue(QStringLiteral("DEFAULT COMPANY"), *block.defaultCompany);
        else
            params.Remove(QStringLiteral("DEFAULT COMPANY"));
        Global_Library->DBXConnection.Open();
    });
}

int SetEmpresa(double company)
{
    return LibraryState::Guard([&] {
        requireLoaded();
        Global_Library->SetEmpresa(company);
    });
}

int Ex_F_RResumoDesclassificacoesRastreabilidade(void *, bool modal)
{
    return LibraryState::Guard([&] {
        requireLoaded();
        LibraryState::RunLaunch([&] { LaunchReportWindow(modal); });
    });
}

int LibExit(void)
{
    return LibraryState::Guard([] { LibraryState::Shutdown(); });
}

const char *LibLastError(void) { return LibraryState::LastError(); }
}
