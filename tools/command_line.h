#pragma once

#include "base/error.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

// A command line that does not make sense; the command says so and exits with 2.
class UsageError : public base::Error {
public:
    explicit UsageError(const QString &text) : base::Error(text) {}
};

// A secret from the environment variable `variable`, or asked for on the terminal
// without echo.
QString SecretFromEnvironmentOrPrompt(const char *variable, const QString &prompt);

// The value of an argument written as a whole number; a UsageError naming `what` otherwise.
double WholeNumberArgument(const QString &text, const QString &what);

// Takes "--name VALUE" out of `args`; empty when absent.
QString TakeOption(QStringList &args, const QString &name);

// "--database FILE --user NAME [--company CODE]" taken out of `args`; a company code that
// is not a whole number is a UsageError. Empty texts for options not given.
struct LoginOptions {
    QString database;
    QString user;
    QString company;
};
LoginOptions TakeLoginOptions(QStringList &args);

// The login password: KORVA_PASSWORD, or asked for without echo.
QString LoginPassword(const QString &user);
