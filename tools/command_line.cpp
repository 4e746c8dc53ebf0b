/*
 * Parses one command's arguments with Qt's parser and turns faults into UsageErrors in Portuguese.
 * A caller builds a CommandLine from its options, calls parse(), and only then asks for values,
 * required options or positional counts, since those read what the parser stored. The free
 * functions build options, convert whole numbers, fetch secrets and gather the login values on top
 * of it.
 */
#include "tools/command_line.h"

#include "dataaccess/session_logon.h"
#include "tools/terminal.h"

#include <QFileInfo>
#include <QRegularExpression>

CommandLine::CommandLine(const QString &command, const QList<QCommandLineOption> &options)
    : command_(command), options_(options)
{
    // Kept in options_ too, so that parseErrorText knows --help as an option without a value.
    options_.append(QCommandLineOption(QStringList{QStringLiteral("help"), QStringLiteral("h")}));
    // "-database" reads as "--database", not as the short options d, a, t…
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_.addOptions(options_);
}

bool CommandLine::parse(const QStringList &args)
{
    // Qt skips the first element as the program name, so one is put in front.
    if (!parser_.parse(QStringList{QStringLiteral("r101")} + args))
        throw error(parseErrorText(args));
    return !parser_.isSet(QStringLiteral("help"));
}

// Qt's own error text is English and unstructured: the fault is found again here.
QString CommandLine::parseErrorText(const QStringList &args) const
{
    if (!parser_.unknownOptionNames().isEmpty())
        return QStringLiteral("opção desconhecida: --%1").arg(parser_.unknownOptionNames().first());
    for (const QString &arg : args) {
        if (arg == u"--")
            break;
        const qsizetype equals = arg.indexOf(u'=');
        if (!arg.startsWith(u'-') || equals < 0)
            continue;
        // "--help=1" gives "help", which matches an option with no value name.
        const QString name = arg.left(equals).remove(QRegularExpression(QStringLiteral("^-+")));
        for (const QCommandLineOption &option : options_)
            if (option.names().contains(name) && option.valueName().isEmpty())
                return QStringLiteral("a opção --%1 não aceita valor").arg(name);
    }
    // What remains is a missing value. Qt takes the next argument as the value, whatever it is, so
    // only the last argument can lack one.
    return QStringLiteral("a opção %1 precisa de um valor").arg(args.isEmpty() ? QString() : args.last());
}

void CommandLine::require(const QStringList &names) const
{
    QStringList missing;
    // An option given with an empty value, as in "--user=", counts as missing too.
    for (const QString &name : names)
        if (parser_.value(name).isEmpty())
            missing << QStringLiteral("--") + name;
    if (missing.size() == 1)
        throw error(QStringLiteral("falta a opção %1").arg(missing.first()));
    if (!missing.isEmpty())
        throw error(QStringLiteral("faltam as opções %1").arg(missing.join(QStringLiteral(", "))));
}

void CommandLine::expectPositional(qsizetype min, qsizetype max, const QString &usage) const
{
    const qsizetype count = parser_.positionalArguments().size();
    // at(max) is the first argument too many: with max 1, "a b" names 'b'.
    if (count > max)
        throw error(QStringLiteral("argumento a mais: '%1'; uso: r101 %2 %3").arg(parser_.positionalArguments().at(max), command_, usage));
    if (count < min)
        throw error(QStringLiteral("faltam argumentos; uso: r101 %1 %2").arg(command_, usage));
}

UsageError CommandLine::error(const QString &text) const
{
    // Both texts go in by one arg() call, so a "%2" typed by the user stays as it is.
    return UsageError(QStringLiteral("%1 (veja r101 %2 --help)").arg(text, command_));
}

QCommandLineOption ValueOption(const QString &name, const QString &valueName)
{
    // The value name must not be empty: that is what makes Qt expect a value.
    return QCommandLineOption(name, QString(), valueName);
}

QString SecretFromEnvironmentOrPrompt(const char *variable, const QString &prompt)
{
    // A variable that is set but empty is still an answer: nothing is asked.
    if (qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable);
    const std::optional<QString> secret = ReadHiddenLine(prompt + QStringLiteral(": "));
    if (!secret)
        throw UsageError(QStringLiteral("defina %1 ou rode num terminal para que ela seja pedida").arg(QLatin1String(variable)));
    return *secret;
}

double WholeNumberArgument(const QString &text, const QString &what)
{
    // Digits only: "2.0" or "2,0" would otherwise depend on the locale.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]{1,15}$"));
    // Fifteen digits at most stay below 2^53, so the double holds the number exactly.
    if (!wholeNumber.match(text).hasMatch())
        throw UsageError(QStringLiteral("%1 deve ser um número inteiro, não '%2'").arg(what, text));
    return text.toDouble();
}

QList<QCommandLineOption> LoginOptionList()
{
    return {ValueOption(QStringLiteral("database"), QStringLiteral("BANCO")), ValueOption(QStringLiteral("user"), QStringLiteral("NOME")),
            ValueOption(QStringLiteral("company"), QStringLiteral("CÓDIGO"))};
}

LoginOptions LoginOptionsOf(const CommandLine &line)
{
    line.require({QStringLiteral("database"), QStringLiteral("user")});
    LoginOptions options{line.value(QStringLiteral("database")), line.value(QStringLiteral("user")), line.value(QStringLiteral("company"))};
    // A database file is named by its whole path, wherever the library runs it from; any
    // other name is an Oracle connect string, given as it is.
    if (dataaccess::NamesSuiteDatabaseFile(options.database))
        options.database = QFileInfo(options.database).absoluteFilePath();
    // Rewrites the code in one form: "+007" becomes "7", and 'f' with 0 decimals keeps long codes
    // out of exponent notation.
    if (line.isSet(QStringLiteral("company")))
        options.company = QString::number(WholeNumberArgument(options.company, QStringLiteral("--company")), 'f', 0);
    return options;
}

QString LoginPassword(const QString &user)
{
    return SecretFromEnvironmentOrPrompt("KORVA_PASSWORD", QStringLiteral("Senha de %1").arg(user));
}
