/*
 * Runs the built r101 command as a child process and checks its exit code, its messages and the
 * files it leaves. initTestCase() fills one suite database, which the tests share; a test whose
 * writes to it are meant to succeed works on a copy from copyOfTheSuite(). Runs go through r101(),
 * which fixes the password, the locale and the working folder, unless a test needs the process
 * while it is still running. Relative output names therefore land in suite.folder(). The expected
 * figures trace back to the few lots and carcasses of initTestCase().
 */
#include "support/suite_fixture.h"
#include "support/workbook_reader.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QtTest>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pty.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A regular file's content, as a hash; nothing for anything else (/dev/full reads without end).
QByteArray contentOf(const QString &path)
{
    // isFile() follows links, so a link gives the hash of its target. A missing path gives the
    // same empty result as a device, a FIFO or a folder, whereas an empty regular file has a hash;
    // comparing before and after therefore also notices a regular file that appeared or vanished.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// Ends the calling process at its next umask(2), also after exec: a process that hosts the
// library shares its umask with every thread, so the library must never change it.
void forbidUmask()
{
    // The filter loads the system call's number and compares it with umask: on a match it goes on
    // to the kill, otherwise it skips one instruction and allows the call. r101() reports a
    // process ended this way as code -1.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_umask, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // Without no_new_privs the kernel refuses a filter from a process that is not privileged. The
    // filter is inherited through fork and exec, which is what lets it be set in the child before
    // the command starts.
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program);
}

// Ends the calling process at its first write(2) of exactly `bytes` bytes to a descriptor
// past standard error, also after exec: who may read a file when the report goes into it.
void endAtTheWriteOf(quint32 bytes)
{
    // Each comparison that fails jumps to the final allow: 5 instructions on for another system
    // call, 3 for descriptors 0 to 2, 1 for another length. args[0] is the descriptor and args[2]
    // the byte count; BPF_W reads 32 bits of each, the low half on a little-endian machine. The
    // kill comes before the call is carried out, so the file still lacks these bytes when the test
    // looks at it.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_write, 0, 5),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, STDERR_FILENO, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, bytes, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program);
}

}

// Qt Test runs the private slots that take no parameters, in the order declared, and a slot ending
// in _data supplies the rows for the slot of the same name without it. The helpers further down,
// which stand among the slots, take parameters and so are not run as tests. A failed QVERIFY or
// QCOMPARE returns from the function it stands in, skipping what follows.
class TestR101Command : public QObject {
    Q_OBJECT

    SuiteFixture suite;

    // `output` joins the two streams one after the other, not as they were interleaved, so an
    // endsWith() on it looks at the end of standard error when there is any.
    struct Result {
        int code; // -1: ended by a signal
        QString output; // standard output, then standard error
        QByteArray standardOutput;
    };

    // Runs the command to its end and returns what it printed. The password goes through the
    // environment, so no prompt waits for input; `inTheChild` sets up what only the command should
    // see, such as its umask, a size limit or another standard output.
    Result r101(const QStringList &args, const QString &password = QLatin1String(SuiteFixture::kPassword),
                const std::function<void()> &inTheChild = {}, const QMap<QString, QString> &settings = {})
    {
        QProcess process;
        // The modifier runs in the forked child after its streams are connected and before exec,
        // so a dup2() in it replaces the pipe and nothing in this process changes. Only calls
        // allowed between fork and exec belong there, such as open, dup2 or umask.
        if (inTheChild)
            process.setChildProcessModifier(inTheChild);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KORVA_ROLE_PASSWORD", SuiteFixture::kRolePassword);
        env.insert("KORVA_PASSWORD", password);
        env.insert("LC_ALL", "pt_BR.UTF-8");
        for (auto setting = settings.begin(); setting != settings.end(); ++setting)
            env.insert(setting.key(), setting.value());
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(suite.folder());
        process.start(R101_BINARY, args);
        process.waitForFinished(60000);
        const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Kept as raw bytes as well, since a workbook does not survive the conversion to QString.
        const QByteArray standardOutput = process.readAllStandardOutput();
        return {code, QString::fromUtf8(standardOutput + process.readAllStandardError()), standardOutput};
    }

private slots:
    void initTestCase()
    {
        // Figures expected further down come from these rows. On 13/12/2026 the halves of
        // carcasses 11 and 12 weigh 0,5 each: 11A, 11B and 12B count for UE (1,5) and 12A for MI
        // (0,5), TOTAL 2,0. Lot 07 has no pen quantities, so its received count is 0, while lot 01
        // of the next day shows 1.234 received and no carcass. A changed row here changes those
        // expectations.
        suite.load(QStringLiteral(
            "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, SIF) VALUES (1, '1234');\n"
            "INSERT INTO KORVA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, TIPO_PROCESSO) "
            "VALUES (7, 1, 'Abate', 1, 'M');\n"
            // Lot 07 of 13/12/2026: carcass 11 off at Cabeça on half A, carcass 12 with half A from MI.
            "INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO) VALUES (1, 1, 7);\n"
            "INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, PRIORIDADE) VALUES (1, 'UE', 1);\n"
            "INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, PRIORIDADE) VALUES (2, 'MI', 9);\n"
            "INSERT INTO KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE (PONTO_CONTROLE, DESCRICAO, ORDEM) VALUES ('P1', 'Cabeça', 1);\n"
            "INSERT INTO KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE (PONTO_CONTROLE, DESCRICAO, ORDEM) VALUES ('DIF', 'Inspeção Final', 4);\n"
            "INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ID_DESTINO_ABATE, SEQUENCIA, DATA) "
            "VALUES (1, 1, 1, 7, '2026-12-13 00:00:00');\n"
            "INSERT INTO KORVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, CODIGO_EMPRESA, DATA_ABATE) "
            "VALUES (11, 1, 1, '2026-12-13 00:00:00');\n"
            "INSERT INTO KORVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, CODIGO_EMPRESA, DATA_ABATE, PROCEDENCIA_CAMARA) "
            "VALUES (12, 1, 1, '2026-12-13 00:00:00', 2);\n"
            "INSERT INTO KORVA_PEC.HISTORICO_ANOMALIA (ID_REGISTRO_ABATE, BANDA, PONTO_CONTROLE, ID_HABILITACAO_ANTERIOR, "
            "ID_HABILITACAO_ATUAL) VALUES (11, 'A', 'P1', 1, 2);\n"
            // Lot 01 of 14/12/2026: 1234 head received, nothing off.
            "INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ID_DESTINO_ABATE, SEQUENCIA, DATA) "
            "VALUES (2, 1, 1, 1, '2026-12-14 00:00:00');\n"
            "INSERT INTO KORVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE, QUANTIDADE) VALUES (2, 1234);\n"));
    }

    void badArgumentsAndFailuresExplainThemselves_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString db = suite.path();
        QTest::newRow("no command") << QStringList{} << 2 << "Uso:";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "comando desconhecido: 'frobnicate'";
        QTest::newRow("db without file") << QStringList{"db", "init"} << 2 << "faltam argumentos; uso: r101 db init ARQUIVO";
        QTest::newRow("unknown db command") << QStringList{"db", "drop", db} << 2 << "comando de db desconhecido: 'drop'";
        QTest::newRow("clock not a number") << QStringList{"db", "clock", db, "soon"} << 2 << "SEGUNDOS deve ser";
        QTest::newRow("company not a number") << QStringList{"db", "user", db, "X", "nan"} << 2 << "O código da empresa deve ser um número inteiro, não 'nan'";
        QTest::newRow("init over an existing file") << QStringList{"db", "init", db} << 1 << "já existe";
        QTest::newRow("missing script") << QStringList{"db", "load", db, "missing.sql"} << 1 << "Não foi possível ler missing.sql: o arquivo não existe";
        QTest::newRow("script in a missing folder") << QStringList{"db", "load", db, "none/x.sql"} << 1 << "Não foi possível ler none/x.sql: a pasta não existe";
        QTest::newRow("a folder as the script") << QStringList{"db", "load", db, "."} << 1 << "Não foi possível ler .: é uma pasta";
        QTest::newRow("a missing library") << QStringList{"open", "--database", db, "--user", "INSPETOR", "--library", "none.so"} << 1
                                           << "Não foi possível carregar none.so: o arquivo não existe";
        QTest::newRow("user on a missing database") << QStringList{"db", "user", "none.db", "X"} << 1 << "none.db não existe";
        QTest::newRow("export without output") << QStringList{"export", "--database", db, "--user", "INSPETOR"} << 2
                                               << "falta a saída: --pdf, --csv ou --xlsx (veja r101 export --help)";
        QTest::newRow("export without a login") << QStringList{"export", "--csv", "x.csv"} << 2 << "faltam as opções --database, --user";
        QTest::newRow("an unknown option is named") << QStringList{"export", "--dtae", "2026-12-14"} << 2 << "opção desconhecida: --dtae";
        QTest::newRow("an option without its value") << QStringList{"export", "--database", db, "--user"} << 2
                                                     << "a opção --user precisa de um valor";
        QTest::newRow("a switch given a value") << QStringList{"open", "--database", db, "--user", "INSPETOR", "--modeless=sim"} << 2
                                                << "a opção --modeless não aceita valor (veja r101 open --help)";
        QTest::newRow("an argument too many") << QStringList{"export", "--database", db, "--user", "INSPETOR", "--csv", "x.csv", "hoje"}
                                              << 2 << "argumento a mais: 'hoje'";
        QTest::newRow("options written --name=value")
            << QStringList{"export", "--database=" + db, "--user=INSPETOR", "--date=2026-12-14", "--csv=equals.csv"} << 0
            << "(empresa 1), 14/12/2026: 1 lote\n";
        QTest::newRow("two outputs to standard output")
            << QStringList{"export", "--database", db, "--user", "INSPETOR", "--csv", "-", "--pdf", "-"} << 2
            << "só uma das saídas pode ser a saída padrão (-)";
        QTest::newRow("export, unknown line")
            << QStringList{"export", "--database", db, "--user", "INSPETOR", "--line", "999", "--csv", "x.csv"} << 1 << "999 não está na lista";
        QTest::newRow("export, not a date")
            << QStringList{"export", "--database", db, "--user", "INSPETOR", "--date", "31/02/2026", "--csv", "x.csv"} << 1 << "não é uma data";
        // 9999-12-31 is the highest date accepted and gives an empty report; the day after it,
        // 10000-01-01, is refused.
        QTest::newRow("export, the last day a date can hold")
            << QStringList{"export", "--database", db, "--user", "INSPETOR", "--date", "9999-12-31", "--csv", "x.csv"} << 0
            << "(empresa 1), 31/12/9999: nenhum lote (a linha não teve lotes nesse dia)";
        QTest::newRow("export, a year beyond 9999")
            << QStringList{"export", "--database", db, "--user", "INSPETOR", "--date", "10000-01-01", "--csv", "x.csv"} << 1 << "não é uma data";
        // The value starts with a dash, yet it has to be taken as the value of --date and refused
        // as a date, not reported as an unknown option.
        QTest::newRow("export, a year before Christ")
            << QStringList{"export", "--database", db, "--user", "INSPETOR", "--date", "-2026-12-14", "--csv", "x.csv"} << 1 << "não é uma data";
        QTest::newRow("export, year zero")
            << QStringList{"export", "--database", db, "--user", "INSPETOR", "--date", "0000-01-01", "--csv", "x.csv"} << 1 << "não é uma data";
        // Stops at --from, so that the first row can leave --to out and the other rows can add an
        // end of their own.
        const QStringList period{"export", "--database", db, "--user", "INSPETOR", "--from", "2026-12-12"};
        QTest::newRow("a period without its end") << period + QStringList{"--csv", "x.csv"} << 2 << "falta a opção --to";
        QTest::newRow("a period as PDF") << period + QStringList{"--to", "2026-12-14", "--pdf", "x.pdf"} << 2
                                         << "um período não tem PDF: use --csv";
        QTest::newRow("a period that ends before it starts") << period + QStringList{"--to", "2026-12-11", "--csv", "x.csv"} << 2
                                                             << "--to (2026-12-11) é anterior a --from (2026-12-12)";
        QTest::newRow("a period and a date") << period + QStringList{"--to", "2026-12-14", "--date", "2026-12-13", "--csv", "x.csv"}
                                             << 2 << "--date não vale com --from e --to";
        QTest::newRow("export, line not a number")
            << QStringList{"export", "--database", db, "--user", "INSPETOR", "--line", "nan", "--csv", "x.csv"} << 2 << "--line deve ser um número inteiro";
        QTest::newRow("demo, no days") << QStringList{"db", "demo", "d.db", "--days", "0"} << 2 << "--days deve ser um número inteiro positivo";
        QTest::newRow("demo, no lots") << QStringList{"db", "demo", "d.db", "--lots", "0"} << 2 << "--lots deve ser um número inteiro positivo";
        QTest::newRow("demo, lots a day on line 1")
            << QStringList{"db", "demo", "lots.db", "--days", "2", "--lots", "3"} << 0
            << "Dia de mais lotes da linha 1: " + QDate::currentDate().addDays(-1).toString(Qt::ISODate) + " (3 lotes)";
        QTest::newRow("demo of one day") << QStringList{"db", "demo", "one.db", "--days", "1"} << 0 << "one.db: 1 dia, ";
        // Far above the 30 characters allowed, yet below Linux's limit of 128 KiB for a single
        // argument, so that the refusal comes from the command and not from exec.
        QTest::newRow("a name of 100,000 characters") << QStringList{"db", "user", db, QString(100000, u'U')} << 1 << "no máximo 30";
        QTest::newRow("export, company not a number")
            << QStringList{"export", "--database", db, "--user", "INSPETOR", "--company", "inf", "--csv", "x.csv"} << 2 << "--company deve ser um número inteiro";
        for (const char *decimal : {"2.0", "2,0"})
            QTest::newRow(qPrintable(QStringLiteral("export, company %1").arg(QLatin1String(decimal))))
                << QStringList{"export", "--database", db, "--user", "INSPETOR", "--company", decimal, "--csv", "x.csv"} << 2
                << "--company deve ser um número inteiro";
        QTest::newRow("export, company outside the user's rights")
            << QStringList{"export", "--database", db, "--user", "INSPETOR", "--company", "3", "--csv", "x.csv"} << 1
            << "ORA-20001: Usuário INSPETOR sem permissão para a empresa 3";
        for (const QString &command : QStringList{"export", "open", "trace", "db"})
            QTest::newRow(qPrintable("help of " + command)) << QStringList{command, "--help"} << 0 << "Uso: r101 " + command;
        QTest::newRow("help of a db command") << QStringList{"db", "demo", "-h"} << 0 << "Uso: r101 db COMANDO";
        const QStringList trace{"trace", "--database", db, "--user", "INSPETOR", "--date", "2026-12-13"};
        QTest::newRow("trace without a heading") << trace + QStringList{"--lot", "07"} << 2 << "falta a opção --heading";
        QTest::newRow("trace, unknown lot") << trace + QStringList{"--lot", "08", "--heading", "UE"} << 1 << "O lote 08 não está no relatório (lotes: 07)";
        QTest::newRow("trace, unknown heading") << trace + QStringList{"--lot", "07", "--heading", "Rins"} << 1 << "A coluna Rins não está no relatório";
        QTest::newRow("trace, a code of three columns")
            << trace + QStringList{"--lot", "07", "--heading", "DIF"} << 1 << "O código DIF é de mais de uma coluna (Inspeção Final, Não Apreendidas, Condenações)";
            }
    void badArgumentsAndFailuresExplainThemselves()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const Result result = r101(args);
        QCOMPARE(result.code, code);
        QVERIFY2(result.output.contains(message), qPrintable(result.output));
    }

    void aFailedLoginEndsTheExport()
    {
        const Result result = r101({"export", "--database", suite.path(), "--user", "INSPETOR", "--csv", "x.csv"}, "Not_The_Password");
        QCOMPARE(result.code, 1);
        QVERIFY(result.output.contains("ORA-01017"));
        QVERIFY(!result.output.contains("Not_The_Password"));
    }

    // A copy of the suite's database, for a test that writes to it. Made by the engine: a
    // file copy would open and close the file in this process, and closing any handle of a
    // file drops every POSIX lock the process holds on it, the open connection's too.
    QString copyOfTheSuite(const QString &name)
    {
        const QString db = suite.folder() + u'/' + name;
        // VACUUM INTO refuses a target that already exists with content, so a copy left from
        // before goes first.
        QFile::remove(db);
        suite.admin().execute(QStringLiteral("VACUUM INTO :copy"), {{QStringLiteral("copy"), db}});
        return db;
    }

    // Starts a load that runs for seconds and returns once it has written a MiB of its own.
    void startLongLoad(QProcess &load, const QString &db)
    {
        // The script is built once and reused by the later test. Its first statement and the
        // loop's 299,999 (i from 2 to 300000) make the 300000 that the load reports. The anomaly
        // records start at carcass 102 (100 + 2), clear of carcasses 11 and 12, so the 500 head
        // are the change that the day's report shows.
        QFile script(suite.folder() + "/big.sql");
        if (!script.exists()) {
            script.open(QIODevice::WriteOnly);
            // First, what the line's day shows once the load commits: more animals in lot 07.
            script.write("INSERT INTO KORVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE, QUANTIDADE) VALUES (1, 500);\n");
            for (int i = 2; i <= 300000; ++i)
                script.write(QStringLiteral("INSERT INTO KORVA_PEC.HISTORICO_ANOMALIA (ID_REGISTRO_ABATE, BANDA, PONTO_CONTROLE) "
                                            "VALUES (%1, 'A', 'DIF');\n").arg(100 + i).toUtf8());
            script.close();
        }
        load.start(R101_BINARY, {"db", "load", db, script.fileName()});
        QVERIFY(load.waitForStarted());
        // Once the write-ahead log holds 1 MiB (1 << 20 bytes), the load has written pages that it
        // has not committed yet. The loop also ends when the load does, which the check below
        // turns into a failure instead of an endless wait.
        while (QFileInfo(db + "-wal").size() < (1 << 20) && load.state() == QProcess::Running)
            QTest::qWait(2);
        QVERIFY2(load.state() == QProcess::Running, "the load ended before it wrote into the file");
    }

    // Every export while a load writes reads the data as it was before the load, until the
    // load commits.
    void exportsReadWhileALoadWrites()
    {
        const QString db = copyOfTheSuite("loading.db");
        const QString csv = suite.folder() + "/during.csv";
        const QStringList exportArgs{"export", "--database", db, "--user", "INSPETOR", "--line", "7", "--date", "2026-12-13", "--csv", csv};
        QCOMPARE(r101(exportArgs).code, 0);
        const QByteArray before = contentOf(csv);
        QProcess load;
        startLongLoad(load, db);
        QList<QByteArray> during;
        // waitForFinished(0) only asks whether the load has ended, so exports follow one another
        // for as long as it runs.
        while (!load.waitForFinished(0)) {
            const Result exported = r101(exportArgs);
            QVERIFY2(exported.code == 0, qPrintable(exported.output));
            during.append(contentOf(csv));
        }
        QCOMPARE(load.exitCode(), 0);
        QVERIFY(load.readAll().contains("Carregados 300000 comandos"));
        QCOMPARE(r101(exportArgs).code, 0);
        const QByteArray after = contentOf(csv);
        QVERIFY2(after != before, "the committed load shows");
        // The last export may have started as the load committed.
        QVERIFY2(during.count(before) >= 2, "the load ended before two exports ran beside it");
        // An export must see the data of a single moment: the old report or the new one, not a
        // mixture of both.
        for (const QByteArray &content : during)
            QVERIFY(content == before || content == after);
    }

    void aSecondWriterIsToldTheFileIsBusy()
    {
        const QString db = copyOfTheSuite("busy.db");
        suitedb::Admin writer = suitedb::Admin::open(db);
        // The open transaction of this process keeps the file locked for writing while the command
        // tries to add a user. The rollback comes before the checks, because a failed check leaves
        // the function at once.
        writer.begin();
        const Result second = r101({"db", "user", db, "OUTRO", "1"});
        writer.rollback();
        QCOMPARE(second.code, 1);
        QVERIFY2(second.output.contains("está bloqueado por outro programa que grava nele"), qPrintable(second.output));
    }

    // Killed part-way, a load leaves the data as it was for the next export and the next load.
    void aKilledLoadLeavesTheDataAsItWas()
    {
        const QString db = copyOfTheSuite("killed.db");
        const QString csv = suite.folder() + "/killed.csv";
        const QStringList exportArgs{"export", "--database", db, "--user", "INSPETOR", "--line", "7", "--date", "2026-12-13", "--csv", csv};
        QCOMPARE(r101(exportArgs).code, 0);
        const QByteArray before = contentOf(csv);
        QProcess load;
        startLongLoad(load, db);
        // kill() sends SIGKILL, which the load cannot catch, so it has no chance to roll back;
        // waiting for it ensures that its locks are gone before the export starts.
        load.kill();
        load.waitForFinished();

        // The first run after the kill has to leave out the uncommitted pages in the write-ahead
        // log. A load then has to succeed on the same file, and its row for company 7 must leave
        // company 1's report as it was.
        const Result afterKill = r101(exportArgs);
        QVERIFY2(afterKill.code == 0, qPrintable(afterKill.output));
        QCOMPARE(contentOf(csv), before);
        QFile small(suite.folder() + "/small.sql");
        QVERIFY(small.open(QIODevice::WriteOnly));
        small.write("INSERT INTO KORVA_PEC.PARAMETROS (CODIGO_EMPRESA) VALUES (7);\n");
        small.close();
        const Result reload = r101({"db", "load", db, small.fileName()});
        QVERIFY2(reload.code == 0, qPrintable(reload.output));
        const Result afterReload = r101(exportArgs);
        QVERIFY2(afterReload.code == 0, qPrintable(afterReload.output));
        QCOMPARE(contentOf(csv), before);
    }

    void aScriptMayComeThroughAPipe()
    {
        const QString db = copyOfTheSuite("piped.db");
        QProcess load;
        // /dev/stdin is a pipe here, with no size to ask for and no way to seek, so the script has
        // to be read through to its end. closeWriteChannel() gives it that end; without it the
        // load would wait for more.
        load.start(R101_BINARY, {"db", "load", db, "/dev/stdin"});
        QVERIFY(load.waitForStarted());
        load.write("INSERT INTO KORVA_PEC.PARAMETROS (CODIGO_EMPRESA) VALUES (7);\n");
        load.closeWriteChannel();
        QVERIFY(load.waitForFinished());
        const QByteArray output = load.readAll();
        QVERIFY2(load.exitCode() == 0 && output.contains("Carregados 1 comandos"), output.constData());
    }

    // Writing into a damaged file would only bury the damage under new pages.
    void noLoginIsSavedIntoADamagedDatabase()
    {
        const QString db = copyOfTheSuite("damaged.db");
        QFile file(db);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Skips the first four pages of 4096 bytes, SQLite's default page size, so the header in
        // the first page stays intact and the file still looks like a database. The hash is taken
        // after the damage, so the last check shows that the command wrote nothing.
        QVERIFY(file.seek(4 * 4096));
        file.write(QByteArray(4096, '\xA5'));
        file.close();
        const QByteArray before = contentOf(db);
        const Result result = r101({"db", "user", db, "X1", "1"});
        QCOMPARE(result.code, 1);
        QVERIFY2(result.output.contains("está danificado"), qPrintable(result.output));
        QCOMPARE(contentOf(db), before);
    }

    // A read-only volume cannot hold the write-ahead log's index, and needs none.
    void anExportReadsFromAReadOnlyVolume()
    {
        const QString mount = suite.folder() + "/cdrom";
        QVERIFY(QDir().mkpath(mount));
        // The volume is a tmpfs of its own, first writable to receive the copy and then remounted
        // read-only. Mounting needs root, so the test is skipped elsewhere.
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=4m", "tmpfs", mount}) != 0)
            QSKIP("cannot mount a volume here (needs root)");
        // Runs on each way out, a failed check included; a volume left mounted would keep the
        // fixture's temporary folder from being removed.
        const auto unmount = qScopeGuard([&] { QProcess::execute("umount", {mount}); });
        suite.admin().execute(QStringLiteral("VACUUM INTO :copy"), {{QStringLiteral("copy"), mount + "/suite.db"}});
        QCOMPARE(QProcess::execute("mount", {"-o", "remount,ro", mount}), 0);
        const Result result = r101({"export", "--database", mount + "/suite.db", "--user", "INSPETOR", "--line", "7",
                                    "--date", "2026-12-13", "--csv", "ro.csv"});
        QVERIFY2(result.code == 0, qPrintable(result.output));
        QVERIFY(!QFile::exists(mount + "/suite.db-shm"));
    }

    void aBadScriptLoadsNothingAndNamesItsLine()
    {
        QFile script(suite.folder() + "/bad.sql");
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("INSERT INTO KORVA_PEC.PARAMETROS (CODIGO_EMPRESA) VALUES (1);\nINSERT INTO KORVA_PEC.NADA VALUES (1);\n");
        script.close();
        const Result result = r101({"db", "load", suite.path(), script.fileName()});
        QCOMPARE(result.code, 1);
        QVERIFY2(result.output.contains("linha 2: ORA-00942"), qPrintable(result.output));
    }

    void anExportWritesTheDayWithoutADisplay()
    {
        const Result result = r101({"export", "--database", suite.path(), "--user", "INSPETOR", "--date", "2026-12-14", "--csv", "day.csv"});
        QCOMPARE(result.code, 0);
        QFile csv(suite.folder() + "/day.csv");
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QVERIFY(csv.readAll().startsWith("\xEF\xBB\xBFLote;Recebidos;"));
    }

    // "-" writes the file to standard output for a pipe; the messages go to standard error.
    void anOutputOfDashIsStandardOutput()
    {
        const QStringList day{"--database", suite.path(), "--user", "INSPETOR", "--date", "2026-12-14"};
        const Result toFile = r101(QStringList{"export"} + day + QStringList{"--csv", "file.csv"});
        // Two outputs at once, with just one on standard output: the CSV must match the file of
        // the run above byte for byte, while the PDF goes to its own file. `output` ends with
        // standard error, which therefore holds the files in the order PDF, CSV and then the
        // summary.
        const Result piped = r101(QStringList{"export"} + day + QStringList{"--csv", "-", "--pdf", "piped.pdf"});
        QCOMPARE(piped.code, 0);
        QFile file(suite.folder() + "/file.csv");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(piped.standardOutput, file.readAll());
        QVERIFY(piped.output.endsWith("PDF: piped.pdf\nCSV: -\nLinha Abate (empresa 1), 14/12/2026: 1 lote\n"));
        QVERIFY(!QFile::exists(suite.folder() + "/-"));

        const Result trace = r101({"trace", "--database", suite.path(), "--user", "INSPETOR", "--date", "2026-12-13", "--lot", "07",
                                   "--heading", "UE", "--csv", "-"});
        QCOMPARE(trace.code, 0);
        QVERIFY2(trace.standardOutput.startsWith("\xEF\xBB\xBFLote;Registro;"), trace.standardOutput.constData());
        QVERIFY(!trace.standardOutput.contains("itens"));

        // /dev/full can be opened, but each write to it fails for lack of space. dup2() puts it in
        // place of the pipe on standard output, so the message can still arrive through standard
        // error.
        const Result full = r101(QStringList{"export"} + day + QStringList{"--csv", "-"}, QLatin1String(SuiteFixture::kPassword), [] {
            const int device = open("/dev/full", O_WRONLY);
            dup2(device, STDOUT_FILENO);
            close(device);
        });
        QCOMPARE(full.code, 1);
        QVERIFY2(full.output.contains("Não foi possível escrever na saída padrão: não há espaço no disco"), qPrintable(full.output));
    }

    // A period: one CSV line per day with that day's totals row, a day without lots without counts.
    void aPeriodWritesEachDaysTotals()
    {
        const Result result = r101({"export", "--database", suite.path(), "--user", "INSPETOR", "--from", "2026-12-12", "--to", "14/12/2026",
                                    "--csv", "-"});
        QCOMPARE(result.code, 0);
        // mid(3) drops the byte order mark. On 12/12 there was no lot, so the counts are empty
        // rather than 0,0; on 13/12 the 2,0 is 1,5 for UE plus 0,5 for MI; on 14/12 the 1.234
        // received carry the thousands separator, with no carcass counted.
        const QStringList lines = QString::fromUtf8(result.standardOutput.mid(3)).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines, (QStringList{"Data;Lotes;Recebidos;Cabeça;Inspeção Final;Não Apreendidas;Condenações;UE;MI;TOTAL",
                                     "12/12/2026;0;0;;;;;;;", "13/12/2026;1;0;1,0;0,0;0,0;0,0;1,5;0,5;2,0",
                                     "14/12/2026;1;1.234;0,0;0,0;0,0;0,0;0,0;0,0;0,0"}));
        QVERIFY2(result.output.endsWith("Linha Abate (empresa 1), 12/12/2026 a 14/12/2026: 3 dias, 2 lotes\n"), qPrintable(result.output));
    }

    // A workbook, also through standard output, that a reader of its own opens without repair.
    void aWorkbookOfTheDayAndOfAPeriod()
    {
        const QStringList login{"export", "--database", suite.path(), "--user", "INSPETOR"};
        const Result day = r101(login + QStringList{"--date", "2026-12-13", "--xlsx", "-"});
        QCOMPARE(day.code, 0);
        const Workbook dayBook = ReadWorkbookBytes(day.standardOutput);
        QVERIFY2(dayBook.error.isEmpty(), qPrintable(dayBook.error));
        QCOMPARE(dayBook.sheets.size(), 2);
        QCOMPARE(dayBook.sheets[0].name, QStringLiteral("R101"));
        QCOMPARE(dayBook.sheets[1].name, QStringLiteral("Causas"));

        const Result period = r101(login + QStringList{"--from", "2026-12-12", "--to", "2026-12-14", "--xlsx", "period.xlsx"});
        QCOMPARE(period.code, 0);
        QVERIFY2(period.output.startsWith("XLSX: period.xlsx\n"), qPrintable(period.output));
        const Workbook periodBook = ReadWorkbook(suite.folder() + "/period.xlsx");
        QVERIFY2(periodBook.error.isEmpty(), qPrintable(periodBook.error));
        QCOMPARE(periodBook.sheets.size(), 2);
        const WorkbookSheet &days = periodBook.sheets[0];
        QCOMPARE(days.name, QStringLiteral("Período"));
        // `top` is the row of headings, top + 1 is 12/12 and top + 2 is 13/12. Column 7, counted
        // from 0, is UE as in the CSV of a period, so the cell holds that day's 1,5 as the number
        // 1.5.
        const int top = days.rowStarting("Data");
        QCOMPARE(days.cell(top, 7).toString(), QStringLiteral("UE"));
        QCOMPARE(days.cell(top + 2, 7).toDouble(), 1.5);
    }

    // In a locale with a decimal comma the C library would write "1,5" into the workbook's
    // XML; its numbers are written with a point all the same. The locale is compiled for the
    // test, as the machine may have none but C.
    void aWorkbookKeepsItsNumbersInALocaleWithADecimalComma()
    {
        const QString locales = suite.folder() + "/locales";
        QDir().mkpath(locales);
        QProcess localedef;
        localedef.start("localedef", {"-i", "pt_BR", "-f", "UTF-8", locales + "/pt_BR.UTF-8"});
        QVERIFY(localedef.waitForFinished(120000));
        QProcess printf;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LOCPATH", locales);
        env.insert("LC_ALL", "pt_BR.UTF-8");
        printf.setProcessEnvironment(env);
        // Python goes through the same C library, so "1,5" proves that the locale was found.
        // Otherwise the command would run without a decimal comma and the test would pass without
        // testing anything.
        printf.start("python3", {"-c", "import locale; locale.setlocale(locale.LC_ALL, ''); print(locale.str(1.5))"});
        QVERIFY(printf.waitForFinished(30000));
        QCOMPARE(printf.readAllStandardOutput().trimmed(), QByteArray("1,5")); // the locale is in force

        const Result result = r101({"export", "--database", suite.path(), "--user", "INSPETOR", "--date", "2026-12-13", "--xlsx", "comma.xlsx"},
                                   QLatin1String(SuiteFixture::kPassword), {}, {{"LOCPATH", locales}, {"LC_ALL", "pt_BR.UTF-8"}});
        QCOMPARE(result.code, 0);
        const Workbook book = ReadWorkbook(suite.folder() + "/comma.xlsx");
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        const WorkbookSheet &sheet = book.sheets[0];
        QCOMPARE(sheet.cell(sheet.rowStarting("TOTAL"), 7).toDouble(), 1.5);
    }

    void aTraceListsTheHalvesBehindACount_data()
    {
        // Both rows name the same cell, lot 07 under Cabeça: once as the report prints it, once as
        // a plain 7 and the control point's code P1 in small letters. They expect the same
        // listing.
        QTest::addColumn<QStringList>("cell");
        QTest::newRow("lot as printed, heading by caption") << QStringList{"--lot", "07", "--heading", "Cabeça"};
        QTest::newRow("lot as a number, heading by code") << QStringList{"--lot", "7", "--heading", "p1"};
    }
    void aTraceListsTheHalvesBehindACount()
    {
        QFETCH(QStringList, cell);
        const Result result = r101(QStringList{"trace", "--database", suite.path(), "--user", "INSPETOR", "--date", "13/12/2026"} + cell);
        QCOMPARE(result.code, 0);
        const QStringList lines = result.output.split("\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("Rastreabilidade: linha Abate, 13/12/2026, lote 07, Cabeça"));
        QVERIFY(lines[1].startsWith("Lote  Registro  Banda  Ponto  Descrição do ponto  Motivo  Habilitação anterior"));
        // Split at runs of spaces, an empty column leaves no trace, so Motivo is missing from this
        // list. UE and MI are the qualifications before and after (ids 1 and 2 in the anomaly
        // record), and the last value is the weight.
        QCOMPARE(lines[2].split(' ', Qt::SkipEmptyParts), (QStringList{"07", "11", "A", "P1", "Cabeça", "UE", "MI", "13/12/2026", "1,0"}));
        QCOMPARE(lines[3], QStringLiteral("1 item, soma 1,0"));
    }

    void aTraceOfTheTotalsRowWritesCsv()
    {
        const Result result = r101({"trace", "--database", suite.path(), "--user", "INSPETOR", "--date", "2026-12-13", "--lot", "TOTAL",
                                    "--heading", "UE", "--csv", "ue.csv"});
        QCOMPARE(result.code, 0);
        // TOTAL takes the whole day in place of one lot. UE gets three halves of 0,5, which make
        // 1,5; half A of carcass 12 is missing because its PROCEDENCIA_CAMARA is 2, MI.
        QVERIFY2(result.output.endsWith("CSV: ue.csv\n3 itens, soma 1,5\n"), qPrintable(result.output));
        QFile csv(suite.folder() + "/ue.csv");
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(csv.readAll().mid(3)).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0].endsWith(";Procedência;Data do abate;Peso"));
        // The fields between the half and its origin stay empty, even for 11A, which has an
        // anomaly record at Cabeça: under a market the trace names the origin instead.
        QCOMPARE(lines[1], QStringLiteral("07;11;A;;;;;;;UE;13/12/2026;0,5"));
        QCOMPARE(lines[2], QStringLiteral("07;11;B;;;;;;;UE;13/12/2026;0,5"));
        QCOMPARE(lines[3], QStringLiteral("07;12;B;;;;;;;UE;13/12/2026;0,5"));
    }

    // The report is Brazilian: a process in the C locale writes pt_BR numbers; any other
    // locale is followed.
    void numbersFollowTheLocaleAndTakePtBrInTheCLocale_data()
    {
        // 1.234 with 0,0 is the Brazilian form and 1,234 with 0.0 the American one, so one line of
        // the CSV shows both the thousands and the decimal mark.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("lotLine");
        QTest::newRow("C") << "C" << "01;1.234;UE;0,0;";
        QTest::newRow("C.UTF-8") << "C.UTF-8" << "01;1.234;UE;0,0;";
        QTest::newRow("POSIX") << "POSIX" << "01;1.234;UE;0,0;";
        QTest::newRow("en_US.UTF-8") << "en_US.UTF-8" << "01;1,234;UE;0.0;";
    }
    void numbersFollowTheLocaleAndTakePtBrInTheCLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, lotLine);
        const QString csv = suite.folder() + "/locale.csv";
        const Result result = r101({"export", "--database", suite.path(), "--user", "INSPETOR", "--date", "2026-12-14", "--csv", csv},
                                   QLatin1String(SuiteFixture::kPassword), {},
                                   {{"LC_ALL", locale}, {"LANG", locale}, {"LC_NUMERIC", locale}});
        QCOMPARE(result.code, 0);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll().mid(3)).split("\r\n");
        QVERIFY2(lines.value(1).startsWith(lotLine), qPrintable(lines.value(1)));
    }

    // A destination that cannot take the report: exit 1 with a text, and whatever the paths
    // held before is left as it was. The outputs are relative to the command's folder.
    void aDestinationThatCannotTakeTheReportKeepsWhatItHeld_data()
    {
        QTest::addColumn<QStringList>("outputs");
        QTest::addColumn<int>("sizeLimit"); // bytes a file of the command may grow to; 0: no limit
        QTest::addColumn<QString>("message");
        // The limits lie below the size of each report, so the write breaks off part-way. Passing
        // the limit also raises SIGXFSZ, which ends a process by default; the expected exit code 1
        // means that the command has to survive the signal and report the failed write.
        QTest::newRow("PDF past the file-size limit") << QStringList{"--pdf", "earlier.pdf"} << 300 << "passa do tamanho permitido";
        QTest::newRow("CSV past the file-size limit") << QStringList{"--csv", "earlier.csv"} << 40 << "passa do tamanho permitido";
        QTest::newRow("XLSX past the file-size limit") << QStringList{"--xlsx", "earlier.xlsx"} << 3000 << "passa do tamanho permitido";
        QTest::newRow("/dev/full") << QStringList{"--csv", "/dev/full"} << 0 << "não há espaço no disco";
        // Opening a FIFO for writing normally waits until someone reads from it; here the command
        // has to say so instead of hanging.
        QTest::newRow("a FIFO without a reader") << QStringList{"--pdf", "fifo"} << 0 << "ninguém lê do outro lado";
        QTest::newRow("a folder") << QStringList{"--csv", "."} << 0 << "não é um arquivo comum";
        QTest::newRow("the suite database") << QStringList{"--csv", suite.path()} << 0 << "é o banco de dados";
        QTest::newRow("the database's write-ahead log") << QStringList{"--csv", suite.path() + "-wal"} << 0
                                                        << "é um arquivo do banco de dados";
        QTest::newRow("the database's shared memory") << QStringList{"--xlsx", suite.path() + "-shm"} << 0
                                                      << "é um arquivo do banco de dados";
        // Two outputs on one file: the later would replace the earlier.
        const QString folderName = QFileInfo(suite.folder()).fileName();
        // The rows spell one file in different ways: another option, an absolute path, ./, the
        // parent folder with a doubled slash, a symbolic link. new.pdf does not exist when the
        // command starts, so that pair has to be recognised by where the paths lead and not by
        // comparing two existing files.
        const struct {
            const char *tag;
            QStringList outputs;
        } sameFile[] = {
            {"CSV and PDF on one file", {"--csv", "earlier.pdf", "--pdf", "earlier.pdf"}},
            {"one PDF named twice", {"--pdf", "earlier.pdf", "--pdf", "earlier.pdf"}},
            {"a new file named twice", {"--pdf", "new.pdf", "--csv", "./new.pdf"}},
            {"relative and absolute", {"--pdf", "earlier.pdf", "--csv", suite.folder() + "/earlier.pdf"}},
            {"through ./", {"--pdf", "earlier.pdf", "--csv", "./earlier.pdf"}},
            {"through the parent folder", {"--pdf", "earlier.pdf", "--csv", "../" + folderName + "//earlier.pdf"}},
            {"a link and its file", {"--pdf", "link-to-earlier.csv", "--csv", "earlier.csv"}},
        };
        for (const auto &row : sameFile)
            QTest::newRow(row.tag) << row.outputs << 0 << "é o mesmo arquivo que";
        QTest::newRow("XLSX and CSV on one file") << QStringList{"--xlsx", "earlier.csv", "--csv", "./earlier.csv"} << 0
                                                  << "é o mesmo arquivo que";
    }
    void aDestinationThatCannotTakeTheReportKeepsWhatItHeld()
    {
        QFETCH(QStringList, outputs);
        QFETCH(int, sizeLimit);
        QFETCH(QString, message);
        QStringList paths;
        // Entries 1, 3 and so on are the paths. Absolute ones such as /dev/full stay as they are;
        // the others are taken from the folder the command runs in.
        for (qsizetype i = 1; i < outputs.size(); i += 2)
            paths << QDir(suite.folder()).absoluteFilePath(outputs[i]);
        for (const QString &path : paths) {
            const QString name = QFileInfo(path).fileName();
            // The name decides what has to be in place beforehand: a FIFO, a link or an earlier
            // report. A FIFO or link already there stays, while an earlier report is written
            // afresh, so each row that uses one starts from the same text.
            if (name == u"fifo" && !QFileInfo::exists(path))
                QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            if (name.startsWith(u"link-to-") && !QFileInfo(path).isSymLink())
                QVERIFY(QFile::link(name.mid(8), path));
            if (name.startsWith(u"earlier")) {
                QFile earlier(path);
                QVERIFY(earlier.open(QIODevice::WriteOnly));
                earlier.write("the earlier report");
            }
        }
        QList<QByteArray> before;
        for (const QString &path : paths)
            before << contentOf(path);
        const QStringList entries = QDir(suite.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        const Result result = r101(QStringList{"export", "--database", suite.path(), "--user", "INSPETOR"} + outputs,
                                   QLatin1String(SuiteFixture::kPassword), [sizeLimit] {
                                       if (sizeLimit == 0)
                                           return;
                                       const rlimit limit{rlim_t(sizeLimit), rlim_t(sizeLimit)};
                                       setrlimit(RLIMIT_FSIZE, &limit);
                                   });
        QCOMPARE(result.code, 1);
        QVERIFY2(result.output.contains(message), qPrintable(result.output));
        for (qsizetype i = 0; i < paths.size(); ++i)
            QCOMPARE(contentOf(paths[i]), before[i]);
        QCOMPARE(QDir(suite.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), entries); // no half-written file left
    }

    // What a shell's redirection would write where it is, is written there, not replaced: a
    // device, a FIFO, standard output appending to a file (>>) or on a file deleted since.
    void aDeviceOrAnOpenDescriptorIsWrittenInPlace_data()
    {
        // Each row pairs the path given to --csv with what the command's standard output is at
        // that time; /dev/stdout and /proc/self/fd/1 both lead to whatever descriptor 1 is open
        // on.
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("standardOutput"); // the pipe, or a file: appended to, deleted
        QTest::newRow("a device node") << "/dev/null" << "pipe";
        QTest::newRow("/proc/self/fd/1 to a pipe") << "/proc/self/fd/1" << "pipe";
        QTest::newRow("/dev/stdout appending to a file") << "/dev/stdout" << "appended to";
        QTest::newRow("/dev/stdout on a deleted file") << "/dev/stdout" << "deleted";
    }
    void aDeviceOrAnOpenDescriptorIsWrittenInPlace()
    {
        QFETCH(QString, output);
        QFETCH(QString, standardOutput);
        const QStringList day{"export", "--database", suite.path(), "--user", "INSPETOR", "--date", "2026-12-14", "--csv"};
        const QByteArray csv = r101(day + QStringList{"-"}).standardOutput;
        QVERIFY(csv.startsWith("\xEF\xBB\xBFLote;"));
        const QByteArray log = QFile::encodeName(suite.folder() + "/log.csv");
        ::unlink(log.constData());
        int file = -1;
        if (standardOutput == u"appended to") {
            QFile earlier(QFile::decodeName(log));
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("the earlier line\r\n");
            earlier.close();
            // O_APPEND is what a shell's >> opens with: each write goes to the end, behind the
            // line already there.
            file = ::open(log.constData(), O_WRONLY | O_APPEND);
        } else if (standardOutput == u"deleted") {
            // Unlinked while open, the file has no name any more but lives on through this
            // descriptor. It is opened for reading too, because the test reads the result back
            // through it.
            file = ::open(log.constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
            ::unlink(log.constData());
        }
        struct stat before {};
        ::stat(log.constData(), &before);
        const QStringList entries = QDir(suite.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        const Result result = r101(day + QStringList{output}, QLatin1String(SuiteFixture::kPassword), [file] {
            if (file >= 0)
                dup2(file, STDOUT_FILENO);
        });
        QVERIFY2(result.code == 0, qPrintable(result.output));
        if (output == u"/dev/null") {
            QVERIFY(!result.standardOutput.contains("Lote;"));
        } else if (standardOutput == u"pipe") {
            QCOMPARE(result.standardOutput, csv);
        } else if (standardOutput == u"appended to") {
            QFile written(QFile::decodeName(log));
            QVERIFY(written.open(QIODevice::ReadOnly));
            QCOMPARE(written.readAll(), "the earlier line\r\n" + csv);
            struct stat after {};
            QCOMPARE(::stat(log.constData(), &after), 0);
            // The same inode means that the file itself was written to; a new file renamed over it
            // would have another.
            QCOMPARE(after.st_ino, before.st_ino);
        } else {
            // One byte more than expected is asked for, so a report with something after it would
            // give a larger count and fail. pread() reads from offset 0, as the command's writes
            // have moved the offset that the two processes share.
            QByteArray written(csv.size() + 1, '\0');
            QCOMPARE(qsizetype(::pread(file, written.data(), written.size(), 0)), csv.size());
            QCOMPARE(written.left(csv.size()), csv);
        }
        if (file >= 0)
            ::close(file);
        QCOMPARE(QDir(suite.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), entries);
    }

    // A link is written through, as an editor saves through it, unless the kernel's
    // protected_symlinks rule would refuse to follow it: another user's link in a sticky
    // folder everyone may write to (a link planted in /tmp), also when reached through a
    // link of our own, and also when it leads to a folder the path goes on through
    // (/tmp/planted/r101.csv), which the kernel itself would follow.
    void aLinkIsWrittenThroughUnlessTheKernelWouldRefuseIt_data()
    {
        QTest::addColumn<uint>("folderOwner");
        QTest::addColumn<uint>("folderMode");
        QTest::addColumn<uint>("linkOwner");
        QTest::addColumn<bool>("throughMyLink");
        QTest::addColumn<bool>("toAFolder");
        QTest::addColumn<bool>("refused");
        // A link is refused when its folder is sticky and writable by everyone and the link
        // belongs neither to the user running the command nor to the folder's owner. Folder me,
        // 01777, link other: refused. Folder other, 01777, link other: followed, as the folder's
        // owner made it. With 0777 the sticky bit is missing and with 01755 other users cannot
        // write, so both are followed.
        const uint me = geteuid(), other = 65534, third = 65533;
        QTest::newRow("another user's link in a shared sticky folder") << me << 01777u << other << false << false << true;
        QTest::newRow("my link to another user's planted link") << me << 01777u << other << true << false << true;
        QTest::newRow("a third user's link in another user's shared folder") << other << 01777u << third << false << false << true;
        QTest::newRow("the shared folder owner's link") << other << 01777u << other << false << false << false;
        QTest::newRow("my link in another user's shared folder") << other << 01777u << me << false << false << false;
        QTest::newRow("another user's link in a folder that is not sticky") << me << 0777u << other << false << false << false;
        QTest::newRow("my link to the shared folder owner's link") << other << 01777u << other << true << false << false;
        QTest::newRow("another user's link in a sticky folder only its owner writes to") << me << 01755u << other << false << false << false;
        QTest::newRow("another user's link to a folder in a shared sticky folder") << me << 01777u << other << false << true << true;
        QTest::newRow("my link to a folder through another user's planted link") << me << 01777u << other << true << true << true;
        QTest::newRow("the shared folder owner's link to a folder") << other << 01777u << other << false << true << false;
    }
    void aLinkIsWrittenThroughUnlessTheKernelWouldRefuseIt()
    {
        QFETCH(uint, folderOwner);
        QFETCH(uint, folderMode);
        QFETCH(uint, linkOwner);
        QFETCH(bool, throughMyLink);
        QFETCH(bool, toAFolder);
        QFETCH(bool, refused);
        if (geteuid() != 0)
            QSKIP("giving a link to another user needs root");
        QTemporaryDir shared(suite.folder() + "/shared-XXXXXX");
        const QByteArray folder = QFile::encodeName(shared.path());
        QCOMPARE(chown(folder.constData(), folderOwner, folderOwner), 0);
        QCOMPARE(chmod(folder.constData(), folderMode), 0);
        const QString target = suite.folder() + "/linked.csv";
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier report");
        earlier.close();
        // For a file the link points at linked.csv itself; for a folder it points at
        // suite.folder() and the output goes on through it, as in planted/linked.csv. Both lead to
        // the same target, so the checks at the end serve every row.
        const QString link = shared.path() + (toAFolder ? "/planted" : "/r101.csv");
        QVERIFY(QFile::link(toAFolder ? suite.folder() : target, link));
        // lchown() changes the owner of the link; chown() would follow it and change the target's.
        QCOMPARE(lchown(QFile::encodeName(link).constData(), linkOwner, linkOwner), 0);
        const QString mine = suite.folder() + (toAFolder ? "/my-link" : "/my-link.csv");
        if (throughMyLink) {
            QFile::remove(mine);
            QVERIFY(QFile::link(link, mine));
        }
        const QString output = (throughMyLink ? mine : link) + (toAFolder ? "/linked.csv" : "");

        const Result result = r101({"export", "--database", suite.path(), "--user", "INSPETOR", "--csv", output});
        QCOMPARE(result.code, refused ? 1 : 0);
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        if (refused) {
            QVERIFY2(result.output.contains("Não foi possível gravar " + output + ": é um link simbólico de outro usuário"),
                     qPrintable(result.output));
            QCOMPARE(written.readAll(), QByteArray("the earlier report"));
        } else {
            QVERIFY(written.readAll().startsWith("\xEF\xBB\xBFLote;"));
        }
        // The link has to survive in either case: an accepted report goes into what it points to,
        // not in place of the link.
        QVERIFY(QFileInfo(link).isSymLink());
    }

    // A new output file gets the mode of any new file of the process (0666 less the umask);
    // a file that is replaced keeps its own, and its owner when root replaces another user's
    // file. The writer learns neither by changing the umask. A replacement has its mode and
    // owner before its first byte: no one else reads the report while it fills.
    void anOutputFileTakesTheUmaskOrKeepsItsMode_data()
    {
        QTest::addColumn<uint>("mask");
        QTest::addColumn<uint>("earlierMode"); // 0: no file before
        QTest::addColumn<uint>("earlierOwner");
        QTest::addColumn<uint>("mode");
        QTest::addColumn<bool>("atTheFirstByte"); // the file as its first bytes go in, or as written
        const uint me = geteuid(), other = 65534;
        // 0666 less the umask: 027 leaves 0640, 077 leaves 0600 and 0 leaves 0666. The replaced
        // file has 0604 under umask 022, which would give a new file 0644, so a mode taken from
        // the umask would be noticed.
        QTest::newRow("umask 027") << 027u << 0u << me << 0640u << false;
        QTest::newRow("umask 077") << 077u << 0u << me << 0600u << false;
        QTest::newRow("umask 0") << 0u << 0u << me << 0666u << false;
        QTest::newRow("a replaced file keeps its mode") << 022u << 0604u << me << 0604u << false;
        QTest::newRow("another user's file replaced keeps its owner") << 022u << 0640u << other << 0640u << false;
        QTest::newRow("a replaced 0600 file, at the first byte") << 022u << 0600u << me << 0600u << true;
        QTest::newRow("another user's file replaced, at the first byte") << 022u << 0600u << other << 0600u << true;
    }
    void anOutputFileTakesTheUmaskOrKeepsItsMode()
    {
        QFETCH(uint, mask);
        QFETCH(uint, earlierMode);
        QFETCH(uint, earlierOwner);
        QFETCH(uint, mode);
        QFETCH(bool, atTheFirstByte);
        if (earlierOwner != geteuid() && geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QTemporaryDir folder(suite.folder() + "/mode-XXXXXX");
        const QByteArray path = QFile::encodeName(folder.filePath("mode.csv"));
        if (earlierMode != 0) {
            // Created as 0600 and then set with fchmod(), since the mode given to open() would be
            // reduced by this process's own umask.
            const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0600);
            QVERIFY(fd >= 0);
            QCOMPARE(fchown(fd, earlierOwner, earlierOwner), 0);
            QCOMPARE(fchmod(fd, earlierMode), 0);
            ::close(fd);
        }
        const QStringList exportCsv{"export", "--database", suite.path(), "--user", "INSPETOR", "--csv"};
        // Learns the report's size from a run to standard output, as the second run is to be
        // stopped at the write of exactly that many bytes. This rests on the command writing the
        // report in a single call; in several pieces, no write would have that length and the
        // command would not end with -1.
        const auto report = quint32(atTheFirstByte ? r101(exportCsv + QStringList{"-"}).standardOutput.size() : 0);
        const Result result = r101(exportCsv + QStringList{QFile::decodeName(path)}, QLatin1String(SuiteFixture::kPassword), [mask, report] {
            // The order matters: after forbidUmask() the umask() call here would itself end the
            // child. The filter on write comes last, and only in the rows that look at the first
            // byte.
            umask(mask);
            forbidUmask();
            if (report != 0)
                endAtTheWriteOf(report);
        });
        QByteArray written = path;
        // Ended by the filter, the command leaves its temporary file, named .mode.csv. and a
        // suffix, beside the target. That is the file whose mode and owner are checked, before it
        // has received any of the report.
        if (atTheFirstByte) {
            QCOMPARE(result.code, -1);
            const QStringList left = QDir(folder.path()).entryList({".mode.csv.*"}, QDir::Files | QDir::Hidden);
            QCOMPARE(left.size(), 1);
            written = QFile::encodeName(folder.filePath(left.first()));
        } else {
            QVERIFY2(result.code == 0, qPrintable(result.output));
        }
        struct stat file {};
        QCOMPARE(stat(written.constData(), &file), 0);
        QCOMPARE(uint(file.st_mode & 07777), mode);
        QCOMPARE(uint(file.st_uid), earlierMode != 0 ? earlierOwner : geteuid());
    }

    // Without XDG_RUNTIME_DIR the export makes a runtime folder of its own in the temporary
    // folder: a link planted there by another user under a name it could guess is never
    // followed, and nothing of the export's is left behind.
    void aRuntimeFolderIsTheCommandsOwn()
    {
        if (geteuid() != 0)
            QSKIP("planting another user's link needs root");
        QTemporaryDir shared(suite.folder() + "/tmp-XXXXXX");
        QVERIFY(QDir(shared.path()).mkdir("victim"));
        const QByteArray victim = QFile::encodeName(shared.filePath("victim"));
        // The command's user is root here, so the planted name is r101-runtime-0; it leads to a
        // folder of user 65534 with mode 0755, which the command must leave with that owner and
        // mode.
        const QByteArray planted = QFile::encodeName(shared.filePath(QStringLiteral("r101-runtime-%1").arg(geteuid())));
        QCOMPARE(chown(victim.constData(), 65534, 65534), 0);
        QCOMPARE(chmod(victim.constData(), 0755), 0);
        QCOMPARE(symlink(victim.constData(), planted.constData()), 0);
        QCOMPARE(lchown(planted.constData(), 65534, 65534), 0);
        QCOMPARE(chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
        const Result result = r101({"export", "--database", suite.path(), "--user", "INSPETOR", "--csv", "runtime.csv"},
                                   QLatin1String(SuiteFixture::kPassword), {}, {{"XDG_RUNTIME_DIR", ""}, {"TMPDIR", shared.path()}});
        QVERIFY2(result.code == 0, qPrintable(result.output));
        struct stat folder {};
        QCOMPARE(stat(victim.constData(), &folder), 0);
        QCOMPARE(uint(folder.st_mode & 07777), 0755u);
        QCOMPARE(uint(folder.st_uid), 65534u);
        // Just the planted link and the folder remain, in order of name; a runtime folder left
        // behind would be a third entry.
        QCOMPARE(QDir(shared.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QFile::decodeName(planted).section(u'/', -1), "victim"}));
    }

    // A suite database holds every company's data and the password hashes: only its owner
    // reads it, whatever the umask.
    void aNewDatabaseIsReadableByItsOwnerOnly_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("db init") << QStringList{"db", "init", "owner-only-init.db"};
        QTest::newRow("db demo") << QStringList{"db", "demo", "owner-only-demo.db", "--days", "1"};
    }
    void aNewDatabaseIsReadableByItsOwnerOnly()
    {
        QFETCH(QStringList, args);
        // Under umask 022 a file created in the usual way would get 0644, so 0600 shows that the
        // command narrows the mode itself. args[2] is the file name in both rows.
        const Result result = r101(args, QLatin1String(SuiteFixture::kPassword), [] { umask(022); });
        QVERIFY2(result.code == 0, qPrintable(result.output));
        struct stat file {};
        QCOMPARE(stat(QFile::encodeName(suite.folder() + "/" + args[2]).constData(), &file), 0);
        QCOMPARE(uint(file.st_mode & 07777), 0600u);
    }

    // Runs the export on a pseudo-terminal, waits for its password prompt, types Ctrl+C and checks
    // that the terminal echoes again. QProcess gives a child pipes, on which there is no echo to
    // turn off.
    void ctrlCAtThePasswordPromptGivesTheEchoBack()
    {
        // Leaving out KORVA_PASSWORD is what makes the command ask. The environment and arguments
        // are built before the fork, because the child should do no more than exec; the pointers
        // in `envp` refer to the arrays in `environment`, which must not change or go away before
        // then.
        QList<QByteArray> environment;
        for (const QString &entry : QProcess::systemEnvironment())
            if (!entry.startsWith("KORVA_PASSWORD=") && !entry.startsWith("KORVA_ROLE_PASSWORD="))
                environment << entry.toLocal8Bit();
        environment << QByteArray("KORVA_ROLE_PASSWORD=") + SuiteFixture::kRolePassword;
        std::vector<char *> envp;
        for (QByteArray &entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        QByteArray database = suite.path().toLocal8Bit();
        char binary[] = R101_BINARY, exportWord[] = "export", databaseOption[] = "--database", userOption[] = "--user",
             user[] = "INSPETOR", csvOption[] = "--csv", csv[] = "/tmp/never-written.csv";
        char *argv[] = {binary, exportWord, databaseOption, database.data(), userOption, user, csvOption, csv, nullptr};

        int terminal = -1;
        // forkpty() makes the new terminal the child's controlling terminal and its three standard
        // streams, so that a typed control character can reach it as a signal.
        const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
        QVERIFY(child >= 0);
        if (child == 0) {
            execve(binary, argv, envp.data());
            // Reached only when execve() fails; _exit() skips the exit handlers of the test
            // process that the child is a copy of.
            _exit(127);
        }
        QByteArray shown;
        // Waits up to 30 seconds, 300 turns of 100 ms. The prompt may arrive in pieces, so the
        // text is gathered in `shown` before it is searched.
        for (int waited = 0; !shown.contains("Senha de") && waited < 300; ++waited) {
            pollfd ready{terminal, POLLIN, 0};
            if (poll(&ready, 1, 100) > 0) {
                char buffer[256];
                const ssize_t n = read(terminal, buffer, sizeof buffer);
                if (n > 0)
                    shown.append(buffer, n);
            }
        }
        QVERIFY2(shown.contains("Senha de"), shown.constData());
        termios settings{};
        QCOMPARE(tcgetattr(terminal, &settings), 0);
        QVERIFY(!(settings.c_lflag & ECHO)); // the password is not shown while typed
        // Byte 3 is what Ctrl+C sends; the terminal turns it into SIGINT for the processes in its
        // foreground.
        QCOMPARE(write(terminal, "\x03", 1), ssize_t(1));
        int status = 0;
        pid_t ended = 0;
        // WNOHANG returns 0 while the child still runs, so `ended` stays 0 after about 30 seconds
        // without an end. The child is then killed and reaped, so that it does not outlive the
        // test, and the comparison below fails.
        for (int waited = 0; ended == 0 && waited < 300; ++waited, QThread::msleep(100))
            ended = waitpid(child, &status, WNOHANG);
        if (ended == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        QCOMPARE(ended, child);
        // The command has to die of SIGINT itself, not exit with a code of its own, so that a
        // shell sees the interruption.
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
        QCOMPARE(tcgetattr(terminal, &settings), 0);
        QVERIFY(settings.c_lflag & ECHO);
        close(terminal);
    }
};

// Needs no display: the tests run under a QCoreApplication, which is enough for QProcess and
// qWait().
QTEST_GUILESS_MAIN(TestR101Command)
#include "tst_r101_command.moc"
