#include "tools/command_line.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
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

QString SecretFromEnvironmentOrPrompt(const char *variable, const QString &prompt)
{
    if (qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable);
    QFile tty(QStringLiteral("/dev/tty"));
    if (!tty.open(QIODevice::ReadWrite))
        throw UsageError(QStringLiteral("Set %1 or run on a terminal to be asked for it").arg(QLatin1String(variable)));
    QString secret;
    {
        const EchoOff echoOff(tty.handle());
        tty.write((prompt + QStringLiteral(": ")).toUtf8());
        tty.flush();
        secret = QString::fromUtf8(tty.readLine()).remove(u'\n').remove(u'\r');
    }
    tty.write("\n");
    return secret;
}

double WholeNumberArgument(const QString &text, const QString &what)
{
    // Digits only: "2.0" or "2,0" would otherwise depend on the locale.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]{1,15}$"));
    if (!wholeNumber.match(text).hasMatch())
        throw UsageError(QStringLiteral("%1 must be a whole number, not '%2'").arg(what, text));
    return text.toDouble();
}

QString TakeOption(QStringList &args, const QString &name)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return {};
    if (at + 1 >= args.size())
        throw UsageError(QStringLiteral("%1 needs a value").arg(name));
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}

LoginOptions TakeLoginOptions(QStringList &args)
{
    LoginOptions options{TakeOption(args, QStringLiteral("--database")), TakeOption(args, QStringLiteral("--user")),
                         TakeOption(args, QStringLiteral("--company"))};
    if (!options.company.isEmpty())
        options.company = QString::number(WholeNumberArgument(options.company, QStringLiteral("--company")), 'f', 0);
    return options;
}

QString LoginPassword(const QString &user)
{
    return SecretFromEnvironmentOrPrompt("KORVA_PASSWORD", QStringLiteral("Password for %1").arg(user));
}
