#pragma once

#include "base/error.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// A command line that does not make sense; the command says so and exits with 2.
class UsageError : public base::Error {
public:
    explicit UsageError(const QString &text) : base::Error(text) {}
};

// One command's arguments as Qt's parser reads them: "--name VALUE" or "--name=VALUE",
// options anywhere, "--" before arguments that start with a dash. Its errors are
// UsageErrors that name the option and point at the command's help.
class CommandLine {
public:
    // `command` as typed after r101 ("export", "db load"), for the texts; "--help" is added.
    CommandLine(const QString &command, const QList<QCommandLineOption> &options);

    // False when --help was asked for: the command then shows its help and does nothing else.
    bool parse(const QStringList &args);

    QString value(const QString &name) const { return parser_.value(name); }
    QStringList values(const QString &name) const { return parser_.values(name); }
    bool isSet(const QString &name) const { return parser_.isSet(name); }
    QStringList positional() const { return parser_.positionalArguments(); }

    // The options among `names` that were not given, refused together.
    void require(const QStringList &names) const;
    // Between `min` and `max` arguments besides the options; `usage` names them.
    void expectPositional(qsizetype min, qsizetype max, const QString &usage) const;

    UsageError error(const QString &text) const;

private:
    QString parseErrorText(const QStringList &args) const;

    QString command_;
    QList<QCommandLineOption> options_;
    QCommandLineParser parser_;
};

// An option that takes a value named `valueName`.
QCommandLineOption ValueOption(const QString &name, const QString &valueName);

// A secret from the environment variable `variable`, or asked for on the terminal
// without echo.
QString SecretFromEnvironmentOrPrompt(const char *variable, const QString &prompt);

// The value of an argument written as a whole number; a UsageError naming `what` otherwise.
double WholeNumberArgument(const QString &text, const QString &what);

// "--database FILE --user NAME [--company CODE]": the options and their values; a company
// code that is not a whole number is a UsageError. Empty texts for options not given.
struct LoginOptions {
    QString database;
    QString user;
    QString company;
};
QList<QCommandLineOption> LoginOptionList();
LoginOptions LoginOptionsOf(const CommandLine &line);

// The login password: KORVA_PASSWORD, or asked for without echo.
QString LoginPassword(const QString &user);
