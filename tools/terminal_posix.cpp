#include "tools/terminal.h"

#include <QFile>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal's settings before the prompt turned echo off, put back by a signal that
// ends the command while it waits (Ctrl-C, Ctrl-\, a closed terminal, kill).
int promptTerminal = -1;
termios promptSettings{};
constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

void restoreEchoAndEnd(int signal)
{
    tcsetattr(promptTerminal, TCSAFLUSH, &promptSettings);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Echo off for the lifetime of the object, also when a signal ends the command.
class EchoOff {
public:
    explicit EchoOff(int fd) : active_(tcgetattr(fd, &promptSettings) == 0)
    {
        if (!active_)
            return;
        promptTerminal = fd;
        struct sigaction restore {};
        restore.sa_handler = restoreEchoAndEnd;
        sigemptyset(&restore.sa_mask);
        for (size_t i = 0; i < std::size(kEndingSignals); ++i)
            sigaction(kEndingSignals[i], &restore, &before_[i]);
        termios silent = promptSettings;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(fd, TCSAFLUSH, &silent);
    }
    ~EchoOff()
    {
        if (!active_)
            return;
        tcsetattr(promptTerminal, TCSAFLUSH, &promptSettings);
        for (size_t i = 0; i < std::size(kEndingSignals); ++i)
            sigaction(kEndingSignals[i], &before_[i], nullptr);
        promptTerminal = -1;
    }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

private:
    bool active_;
    struct sigaction before_[std::size(kEndingSignals)] {};
};

}

std::optional<QString> ReadHiddenLine(const QString &prompt)
{
    QFile tty(QStringLiteral("/dev/tty"));
    if (!tty.open(QIODevice::ReadWrite))
        return std::nullopt;
    QString line;
    {
        const EchoOff echoOff(tty.handle());
        tty.write(prompt.toUtf8());
        tty.flush();
        line = QString::fromUtf8(tty.readLine()).remove(u'\n').remove(u'\r');
    }
    tty.write("\n");
    return line;
}

bool StandardErrorIsTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}
