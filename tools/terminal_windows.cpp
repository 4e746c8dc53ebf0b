/*
 * Reads a line without echo from the console itself and tells whether standard error is a console.
 * ReadHiddenLine opens both console ends, saves the input mode, turns echo off for the reading and
 * puts the saved mode back; the mode belongs to the console, so it would otherwise stay changed
 * after the command.
 */
#include "tools/terminal.h"

#include <windows.h>

namespace {

// The console's own handles: standard input and output may be redirected.
class ConsoleHandle {
public:
    explicit ConsoleHandle(const wchar_t *name)
        : handle_(CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    ~ConsoleHandle()
    {
        if (valid())
            CloseHandle(handle_);
    }
    ConsoleHandle(const ConsoleHandle &) = delete;
    ConsoleHandle &operator=(const ConsoleHandle &) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

void write(HANDLE output, const QString &text)
{
    DWORD written = 0;
    WriteConsoleW(output, reinterpret_cast<const wchar_t *>(text.utf16()), static_cast<DWORD>(text.size()), &written, nullptr);
}

}

std::optional<QString> ReadHiddenLine(const QString &prompt)
{
    const ConsoleHandle input(L"CONIN$");
    const ConsoleHandle output(L"CONOUT$");
    DWORD mode = 0;
    // GetConsoleMode also stores the mode that is restored after the reading.
    if (!input.valid() || !output.valid() || !GetConsoleMode(input.get(), &mode))
        return std::nullopt;
    write(output.get(), prompt);
    SetConsoleMode(input.get(), (mode & ~ENABLE_ECHO_INPUT) | ENABLE_LINE_INPUT);
    QString line;
    wchar_t buffer[256];
    DWORD read = 0;
    // A line may need several reads: 300 characters with CR LF make 302, read as 256 and 46. A
    // failed or empty read ends the loop with what was gathered.
    while (!line.endsWith(u'\n') && ReadConsoleW(input.get(), buffer, static_cast<DWORD>(std::size(buffer)), &read, nullptr) && read > 0)
        line += QString::fromWCharArray(buffer, static_cast<qsizetype>(read));
    SecureZeroMemory(buffer, sizeof buffer);
    SetConsoleMode(input.get(), mode);
    write(output.get(), QStringLiteral("\n"));
    return line.remove(u'\n').remove(u'\r');
}

bool StandardErrorIsTerminal()
{
    // The call fails for a file or a pipe, which is the test.
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}
