#include "tools/command_line.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

QString SecretFromEnvironmentOrPrompt(const char *variable, const QString &prompt)
{
    if (qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable);
    QFile tty(QStringLiteral("/dev/tty"));
    if (!tty.open(QIODevice::ReadWrite))
        throw UsageError(QStringLiteral("Set %1 or run on a terminal to be asked for it").arg(QLatin1String(variable)));
    const int fd = tty.handle();
    termios before{};
    const bool isTerminal = tcgetattr(fd, &before) == 0;
    if (isTerminal) {
        termios silent = before;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(fd, TCSAFLUSH, &silent);
    }
    tty.write((prompt + QStringLiteral(": ")).toUtf8());
    tty.flush();
    const QString secret = QString::fromUtf8(tty.readLine()).remove(u'\n').remove(u'\r');
    if (isTerminal)
        tcsetattr(fd, TCSAFLUSH, &before);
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
