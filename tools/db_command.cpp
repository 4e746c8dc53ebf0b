#include "tools/db_command.h"

#include "suitedb/admin.h"
#include "tools/command_line.h"
#include "tools/demo_database.h"
#include "base/error.h"

#include <QFile>

namespace {

const char *kHelp = R"(Usage: r101 db COMMAND FILE ...

  init FILE                        a new, empty suite database; the role password comes
                                   from KORVA_ROLE_PASSWORD
  user FILE NAME [COMPANY...]      add or replace a login allowed to work for the given
                                   company codes; its password comes from KORVA_PASSWORD
                                   or is asked for without echo
  load FILE SCRIPT.sql             run a data script written with the suite's schema-qualified
                                   names (INSERT INTO KORVA_PEC.LOTE_ABATE ...), all or
                                   nothing: INSERT, UPDATE and DELETE only; UTF-8 or
                                   Windows-1252
  clock FILE SECONDS               set the server clock's offset from this machine's clock
  demo FILE [--days N] [--seed S] [--lots L]
                                   a new database filled with demo data (N days up to
                                   today, default 5; seed default 1; L lots a day on
                                   line 1, default 40 to 60); the role password comes
                                   from KORVA_ROLE_PASSWORD
)";

QString rolePassword()
{
    const QString value = qEnvironmentVariable("KORVA_ROLE_PASSWORD");
    if (value.isEmpty())
        throw UsageError(QStringLiteral("Set KORVA_ROLE_PASSWORD to the role password of the new database"));
    return value;
}

void expectArguments(const QStringList &args, qsizetype min, qsizetype max, const char *usage)
{
    if (args.size() < min || (max >= 0 && args.size() > max))
        throw UsageError(QStringLiteral("usage: r101 db %1").arg(QLatin1String(usage)));
}

int positiveInteger(const QString &text, const QString &what)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1)
        throw UsageError(QStringLiteral("%1 must be a positive whole number, not '%2'").arg(what, text));
    return value;
}

}

int RunDbCommand(QStringList args, QTextStream &out)
{
    if (args.isEmpty() || args.first() == u"--help" || args.first() == u"-h") {
        out << kHelp;
        return args.isEmpty() ? 2 : 0;
    }
    const QString command = args.takeFirst();
    if (args.contains(QStringLiteral("--help"))) {
        out << kHelp;
        return 0;
    }
    if (command == u"init") {
        expectArguments(args, 1, 1, "init FILE");
        suitedb::Admin::create(args[0], rolePassword());
        out << "Created the suite database " << args[0] << "\n";
    } else if (command == u"user") {
        expectArguments(args, 2, -1, "user FILE NAME [COMPANY...]");
        QList<double> companies;
        for (const QString &code : args.mid(2))
            companies.append(WholeNumberArgument(code, QStringLiteral("A company code")));
        suitedb::Admin admin = suitedb::Admin::open(args[0]);
        admin.setUser(args[1], SecretFromEnvironmentOrPrompt("KORVA_PASSWORD", QStringLiteral("Password for %1").arg(args[1])), companies);
        out << "Login " << args[1].toUpper() << " saved\n";
    } else if (command == u"load") {
        expectArguments(args, 2, 2, "load FILE SCRIPT.sql");
        QFile script(args[1]);
        if (!script.open(QIODevice::ReadOnly))
            throw base::Error(QStringLiteral("Cannot read %1: %2").arg(args[1], script.errorString()));
        suitedb::Admin admin = suitedb::Admin::open(args[0]);
        try {
            const int count = admin.loadScript(script);
            out << "Loaded " << count << " statements from " << args[1] << "\n";
        } catch (const std::exception &e) {
            throw base::Error(QStringLiteral("%1 %2").arg(args[1], QString::fromUtf8(e.what())));
        }
    } else if (command == u"clock") {
        expectArguments(args, 2, 2, "clock FILE SECONDS");
        bool ok = false;
        const qint64 seconds = args[1].toLongLong(&ok);
        if (!ok || seconds < -3650LL * 86400 || seconds > 3650LL * 86400)
            throw UsageError(QStringLiteral("SECONDS must be a whole number of seconds within ten years, not '%1'").arg(args[1]));
        suitedb::Admin::open(args[0]).setClockOffset(seconds);
        out << "Server clock offset set to " << seconds << " seconds\n";
    } else if (command == u"demo") {
        const QString days = TakeOption(args, QStringLiteral("--days"));
        const QString seed = TakeOption(args, QStringLiteral("--seed"));
        const QString lots = TakeOption(args, QStringLiteral("--lots"));
        expectArguments(args, 1, 1, "demo FILE [--days N] [--seed S] [--lots L]");
        DemoOptions options;
        if (!days.isEmpty())
            options.days = positiveInteger(days, QStringLiteral("--days"));
        if (!seed.isEmpty())
            options.seed = static_cast<quint64>(positiveInteger(seed, QStringLiteral("--seed")));
        if (!lots.isEmpty())
            options.lineOneLots = positiveInteger(lots, QStringLiteral("--lots"));
        const DemoSummary summary = CreateDemoDatabase(args[0], rolePassword(), options);
        out << "Created the demo database " << args[0] << ": " << summary.days << " days, " << summary.lots
            << " lots, " << summary.carcasses << " carcasses\n"
            << "Busiest day of line 1: " << summary.busiestDay.toString(Qt::ISODate) << " (" << summary.busiestDayLots << " lots)\n";
    } else {
        throw UsageError(QStringLiteral("Unknown db command '%1' (see r101 db --help)").arg(command));
    }
    return 0;
}
