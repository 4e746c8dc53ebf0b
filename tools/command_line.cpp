#include "tools/command_line.h"

#include "tools/hidden_prompt.h"

#include <QRegularExpression>

QString SecretFromEnvironmentOrPrompt(const char *variable, const QString &prompt)
{
    if (qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable);
    const std::optional<QString> secret = ReadHiddenLine(prompt + QStringLiteral(": "));
    if (!secret)
        throw UsageError(QStringLiteral("Set %1 or run on a terminal to be asked for it").arg(QLatin1String(variable)));
    return *secret;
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
