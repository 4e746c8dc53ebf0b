/*
 * Exposes the session and the report window as C functions. Work runs inside LibraryState::Guard,
 * which turns exceptions into a non-zero result and a stored text.
 */
#include "library/entry_points.h"

#include "session/global_library.h"
#include "library/library_state.h"
#include "library/parameter_block.h"
#include "library/report_launch.h"
#include "base/error.h"

#include <stdexcept>

namespace {

// Must precede any use of Global_Library, which is null once shutdown has released the session.
void requireLoaded()
{
    if (LibraryState::IsShutDown())
        throw base::Error(QStringLiteral("LibExit já foi chamada: carregue a biblioteca de novo antes de chamá-la"));
}

}

extern "C" {

int R101_CALL DBSyncXE(void *, void *, const char *parameterBlock)
{
    return LibraryState::Guard([&] {
        requireLoaded();
        Global_Library->ApplyConnectionSettings(ReadConnectionSettings(parameterBlock));
        Global_Library->DBXConnection.Open();
    });
}

int R101_CALL SetEmpresa(double company)
{
    return LibraryState::Guard([&] {
        requireLoaded();
        Global_Library->SetEmpresa(company);
    });
}

int R101_CALL Ex_F_RResumoDesclassificacoesRastreabilidade(void *, bool modal)
{
    return LibraryState::Guard([&] {
        requireLoaded();
        // RunLaunch counts the launch, so a LibExit made while it runs postpones the release until
        // it returns.
        LibraryState::RunLaunch([&] { LaunchReportWindow(modal); });
    });
}

int R101_CALL LibExit(void)
{
    // Skips requireLoaded, so a repeated LibExit succeeds and does nothing.
    return LibraryState::Guard([] { LibraryState::Shutdown(); });
}

// Stays outside Guard, which would clear the text on success.
const char *R101_CALL LibLastError(void) { return LibraryState::LastError(); }
}
