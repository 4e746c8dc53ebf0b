/*
 * Runs the db subcommands, which create, fill and adjust a suite database file. RunDbCommand finds
 * the first argument in a table, parses the rest with that entry's options and calls its function
 * with the parsed line and the output stream. Each function checks the number of its arguments,
 * and converts any numbers, before it opens or creates a database, so a malformed number leaves
 * the file alone. Success is reported on the stream; failures leave as exceptions for the caller.
 */
#include "tools/db_command.h"

#include "suitedb/admin.h"
#include "tools/command_line.h"
#include "tools/counted.h"
#include "tools/demo_database.h"
#include "tools/progress_line.h"
#include "tools/reading_progress.h"
#include "base/errno_text.h"
#include "base/error.h"

#include <QFile>
#include <limits>

namespace {

const char *kHelp = R"(Uso: r101 db COMANDO ARQUIVO ...

  init ARQUIVO                     um banco da suíte novo e vazio; a senha da atribuição
                                   vem de KORVA_ROLE_PASSWORD
  user ARQUIVO NOME [EMPRESA...]   inclui ou substitui um login que pode trabalhar para as
                                   empresas de códigos dados; a senha vem de KORVA_PASSWORD
                                   ou é pedida sem eco
  load ARQUIVO SCRIPT.sql          roda um script de dados escrito com os nomes da suíte
                                   qualificados pelo esquema (INSERT INTO KORVA_PEC.LOTE_ABATE
                                   ...), tudo ou nada: só INSERT, UPDATE e DELETE; UTF-8 ou
                                   Windows-1252
  clock ARQUIVO SEGUNDOS           a diferença do relógio do servidor para o desta máquina
  demo ARQUIVO [--days N] [--seed S] [--lots L]
                                   um banco novo com dados de demonstração (N dias até hoje,
                                   padrão 5; semente padrão 1; L lotes por dia na linha 1,
                                   padrão de 40 a 60); a senha da atribuição vem de
                                   KORVA_ROLE_PASSWORD
)";

QString rolePassword()
{
    const QString value = qEnvironmentVariable("KORVA_ROLE_PASSWORD");
    // An unset variable also reads as empty, so one test covers both. Unlike the login password,
    // this one is never asked for on the terminal.
    if (value.isEmpty())
        throw UsageError(QStringLiteral("defina KORVA_ROLE_PASSWORD com a senha da atribuição do banco novo"));
    return value;
}

int positiveInteger(const QString &text, const QString &what)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // toInt also fails outside the range of int, so "3000000000" is refused like "0" or "2.5".
    if (!ok || value < 1)
        throw UsageError(QStringLiteral("%1 deve ser um número inteiro positivo, não '%2'").arg(what, text));
    return value;
}

void init(const CommandLine &line, QTextStream &out)
{
    line.expectPositional(1, 1, QStringLiteral("ARQUIVO"));
    const QString file = line.positional().at(0);
    suitedb::Admin::create(file, rolePassword());
    out << "Criado o banco da suíte " << file << "\n";
}

void user(const CommandLine &line, QTextStream &out)
{
    line.expectPositional(2, std::numeric_limits<qsizetype>::max(), QStringLiteral("ARQUIVO NOME [EMPRESA...]"));
    const QStringList args = line.positional();
    QList<double> companies;
    // The codes start after the file and the name; with none given the list stays empty.
    for (const QString &code : args.mid(2))
        companies.append(WholeNumberArgument(code, QStringLiteral("O código da empresa")));
    // Opened before the password is read, so if opening throws, nobody has typed one in vain.
    suitedb::Admin admin = suitedb::Admin::open(args[0]);
    admin.setUser(args[1], LoginPassword(args[1]), companies);
    out << "Login " << args[1].toUpper() << " gravado\n";
}

void load(const CommandLine &line, QTextStream &out)
{
    line.expectPositional(2, 2, QStringLiteral("ARQUIVO SCRIPT.sql"));
    const QString database = line.positional().at(0), scriptPath = line.positional().at(1);
    QFile script(scriptPath);
    if (!script.open(QIODevice::ReadOnly))
        throw base::Error(QStringLiteral("Não foi possível ler %1: %2").arg(scriptPath, ReadErrorText(script)));
    // Outside the try: an error in opening the database is not blamed on the script.
    suitedb::Admin admin = suitedb::Admin::open(database);
    try {
        int count = 0;
        // A pipe has no size known beforehand to measure progress against, so it is read directly.
        if (script.isSequential()) {
            count = admin.loadScript(script);
        } else {
            ReadingProgress reading(script, QStringLiteral("Carregando %1").arg(scriptPath));
            count = admin.loadScript(reading);
        }
        out << "Carregados " << count << " comandos de " << scriptPath << "\n";
    } catch (const std::exception &e) {
        // Puts the script's path before the error text. Whatever was thrown leaves as a plain
        // base::Error, so its original type is lost to the caller.
        throw base::Error(QStringLiteral("%1 %2").arg(scriptPath, base::ErrorText(e)));
    }
}

void clock(const CommandLine &line, QTextStream &out)
{
    line.expectPositional(2, 2, QStringLiteral("ARQUIVO SEGUNDOS"));
    const QString text = line.positional().at(1);
    bool ok = false;
    const qint64 seconds = text.toLongLong(&ok);
    // Ten years of 365 days are 315360000 seconds, allowed either way. A negative number needs
    // "--" before it, as in "clock ARQUIVO -- -30", or the parser takes it for an option.
    if (!ok || seconds < -3650LL * 86400 || seconds > 3650LL * 86400)
        throw UsageError(QStringLiteral("SEGUNDOS deve ser um número inteiro de segundos dentro de dez anos, não '%1'").arg(text));
    suitedb::Admin::open(line.positional().at(0)).setClockOffset(seconds);
    out << "Diferença do relógio do servidor: " << seconds << " segundos\n";
}

void demo(const CommandLine &line, QTextStream &out)
{
    line.expectPositional(1, 1, QStringLiteral("ARQUIVO [--days N] [--seed S] [--lots L]"));
    const QString file = line.positional().at(0);
    DemoOptions options;
    // Options not given keep the defaults of DemoOptions.
    if (line.isSet(QStringLiteral("days")))
        options.days = positiveInteger(line.value(QStringLiteral("days")), QStringLiteral("--days"));
    if (line.isSet(QStringLiteral("seed")))
        options.seed = static_cast<quint64>(positiveInteger(line.value(QStringLiteral("seed")), QStringLiteral("--seed")));
    if (line.isSet(QStringLiteral("lots")))
        options.lineOneLots = positiveInteger(line.value(QStringLiteral("lots")), QStringLiteral("--lots"));
    // Read before the progress line starts, so a missing password is refused before any work.
    const QString role = rolePassword();
    DemoSummary summary;
    {
        // The block ends the progress line before the summary is written. The callback holds it by
        // reference and must not be called after that.
        ProgressLine progress(QStringLiteral("Criando %1").arg(file));
        summary = CreateDemoDatabase(file, role, options, [&progress](int day, int days) {
            progress.show(day, days, QStringLiteral("dia %1 de %2").arg(day).arg(days));
        });
    }
    out << "Criado o banco de demonstração " << file << ": " << Counted(summary.days, "dia", "dias") << ", "
        << Counted(summary.lots, "lote", "lotes") << ", " << Counted(summary.carcasses, "carcaça", "carcaças") << "\n"
        << "Dia de mais lotes da linha 1: " << summary.busiestDay.toString(Qt::ISODate) << " ("
        << Counted(summary.busiestDayLots, "lote", "lotes") << ")\n";
}

struct DbCommand {
    const char *name;
    void (*run)(const CommandLine &, QTextStream &);
    QList<QCommandLineOption> options;
};

}

// Returns 0 when a command ran or its help was asked for, and 2 when no command was given.
int RunDbCommand(const QStringList &args, QTextStream &out)
{
    if (args.isEmpty() || args.first().startsWith(u'-')) {
        CommandLine line(QStringLiteral("db"), {});
        // "db" alone parses but is empty: help and 2. "db --help" gives help and 0, and an unknown
        // option throws from parse(). "db -- init" passes through and is refused at the end as the
        // unknown command '--'.
        if (!line.parse(args) || args.isEmpty()) {
            out << kHelp;
            return args.isEmpty() ? 2 : 0;
        }
    }
    // A new command needs its entry here, with the options it reads, and its lines in kHelp.
    const QList<DbCommand> commands{
        {"init", init, {}},
        {"user", user, {}},
        {"load", load, {}},
        {"clock", clock, {}},
        {"demo", demo,
         {ValueOption(QStringLiteral("days"), QStringLiteral("N")), ValueOption(QStringLiteral("seed"), QStringLiteral("S")),
          ValueOption(QStringLiteral("lots"), QStringLiteral("L"))}},
    };
    for (const DbCommand &command : commands) {
        if (args.first() != QLatin1String(command.name))
            continue;
        CommandLine line(QStringLiteral("db %1").arg(QLatin1String(command.name)), command.options);
        // The command's name is dropped, so positional 0 is ARQUIVO. Help returns before run, so
        // "db init --help" needs no file.
        if (!line.parse(args.mid(1))) {
            out << kHelp;
            return 0;
        }
        command.run(line, out);
        return 0;
    }
    throw UsageError(QStringLiteral("comando de db desconhecido: '%1' (veja r101 db --help)").arg(args.first()));
}
