/*
 * Compares an Oracle server with what the report needs, without running the report's statements
 * there. The command logs in through a Connection, then takes the statements one at a time: the
 * server describes the SQL, Expectations runs the same SQL on an empty suite database, and
 * compareColumns sets the two column lists side by side. Results go through one Checks object,
 * which prints them at once and counts the failures that decide the exit status. Usage and logon
 * errors are thrown instead, since nothing after them could be checked.
 */
#include "tools/oracle_check_command.h"

#include "dataaccess/connection.h"
#include "dataaccess/map_rules.h"
#include "dataaccess/query.h"
#include "dataaccess/session_logon.h"
#include "oracle/oci_client.h"
#include "oracle/oracle_session.h"
#include "resumo_desclassificacoes/resumo_statements.h"
#include "session/global_library.h"
#include "suitedb/admin.h"
#include "suitedb/sql_lexer.h"
#include "tools/command_line.h"

#include <QTemporaryDir>

namespace {

const char *kHelp = R"(Uso: r101 oracle-check --database CONEXÃO --user NOME [--company CÓDIGO]

O primeiro contato com o servidor Oracle da planta (CONEXÃO: um alias TNS ou
host:porta/serviço; senhas como em r101 export). Mostra o cliente Oracle e o servidor, entra
como o relatório entra (atribuição KORVA_USER, parâmetros NLS, empresa), mostra os parâmetros
NLS da sessão, faz o servidor analisar e descrever cada comando do relatório sem executá-lo
e compara as colunas e seus tipos com o que o relatório espera, e mostra o plano das
contagens. Nada é gravado no banco. Termina com 0 só quando tudo confere.
)";

struct NamedStatement {
    const char *name;
    QString sql;
};

QList<NamedStatement> reportStatements()
{
    using namespace ResumoStatements;
    // The names are labels for the messages. DataEmissao() comes in pieces, which are joined with
    // line feeds so that it is described as one statement like the others.
    return {{"LinhaProducao", LinhaProducao()},
            {"EmpresaDaLinha", EmpresaDaLinha()},
            {"Relatorio", Relatorio()},
            {"SiglasCabecalho", SiglasCabecalho()},
            {"MetadesDosLotes", MetadesDosLotes()},
            {"Rastreabilidade", Rastreabilidade()},
            {"RastreabilidadeDoDia", RastreabilidadeDoDia()},
            {"LegendaHabilitacao", LegendaHabilitacao()},
            {"DataEmissao", DataEmissao().join(u'\n')}};
}

// What the report reads a column as: the map rules' exact type matters less than its kind.
QString kindOf(const QString &declaredType, const QVariant &firstValue, const QList<dataaccess::MapRule> &rules)
{
    using dataaccess::DataType;
    // The map rules are applied before the kind is chosen, so a column is judged by the type the
    // rules turn it into, not by the one declared. Types without a case of their own fall to the
    // default and count as numbers: two different numeric types therefore compare as equal, while
    // a number against a text is a difference.
    switch (dataaccess::applyMapRules(rules, dataaccess::sourceTypeOf(declaredType, firstValue))) {
    case DataType::DateTime:
    case DataType::DateTimeStamp:
        return QStringLiteral("data");
    case DataType::String:
        return QStringLiteral("texto");
    case DataType::Blob:
        return QStringLiteral("BLOB");
    case DataType::Unknown:
        return QStringLiteral("desconhecido");
    default:
        return QStringLiteral("número");
    }
}

// What the report expects of each statement: the columns the embedded suite database, on
// which the report is tested, gives it, read on an empty one.
class Expectations {
public:
    // Builds a suite database in the temporary folder and gives it one user, then points a second
    // module at it with that user's login. This module is separate from the one logged in to
    // Oracle, so the two sides of a comparison never share a connection.
    Expectations()
    {
        const QString path = dir_.filePath(QStringLiteral("vazio.db"));
        suitedb::Admin admin = suitedb::Admin::create(path, qEnvironmentVariable("KORVA_ROLE_PASSWORD"));
        admin.setUser(QStringLiteral("VERIFICACAO"), QStringLiteral("Verificacao_1"), {});
        dataaccess::ConnectionParams &params = module_.DBXConnection.Params();
        params.SetValue(QStringLiteral("Database"), path);
        params.SetValue(QStringLiteral("User_Name"), QStringLiteral("VERIFICACAO"));
        params.SetValue(QStringLiteral("Password"), QStringLiteral("Verificacao_1"));
    }

    // Runs the statement, where the server side only describes it. The parameters found in the SQL
    // are bound to null, because the columns are wanted and not the data. A row that comes back
    // all the same is useful: its values can reveal the type of a column that has none declared.
    database::ResultSet result(const QString &sql)
    {
        database::Binds nulls;
        for (const QString &name : suitedb::sqlParameterNames(sql))
            nulls.append({name, QVariant()});
        return module_.DBXConnection.Session().execute(sql, nulls);
    }

private:
    // Declared before module_ and so destroyed after it: the connection is gone before the folder
    // with its database file is removed.
    QTemporaryDir dir_;
    TGlobal_Library module_;
};

// Keeps a reference to the stream, which must outlive it. A failure is recorded by printing and
// counting, not by throwing, so later checks still run.
class Checks {
public:
    explicit Checks(QTextStream &out) : out_(out) {}
    void ok(const QString &text) { out_ << "ok: " << text << "\n"; }
    void failed(const QString &text)
    {
        out_ << "FALHA: " << text << "\n";
        ++failures_;
    }
    int failures() const { return failures_; }

private:
    QTextStream &out_;
    int failures_ = 0;
};

// Nulls are skipped because they say nothing about a type. Without rows, or with nulls alone, the
// result is an invalid QVariant, which the caller recognises with isNull(). The column must exist
// in the rows: the index is not checked here.
QVariant firstValue(const database::ResultSet &result, qsizetype column)
{
    for (const QVariantList &row : result.rows)
        if (!row[column].isNull())
            return row[column];
    return {};
}

// Names and order always; the kind where the embedded engine can tell it on an empty
// database (a computed column it cannot type there says nothing).
void compareColumns(Checks &checks, const char *name, const QList<database::ResultColumn> &server,
                    const database::ResultSet &expected, const QList<dataaccess::MapRule> &rules)
{
    QStringList differences;
    int kinds = 0;
    // Runs to the longer of the two lists, so that surplus columns on either side are named. With
    // 5 columns on the server and 7 expected, the indexes 5 and 6 give "coluna 6" and "coluna 7"
    // as missing on the server. Columns are paired by position: one missing in the middle also
    // shifts the ones after it, and these show up as differences too.
    for (qsizetype i = 0; i < std::max(server.size(), expected.columns.size()); ++i) {
        if (i >= server.size() || i >= expected.columns.size()) {
            differences << QStringLiteral("coluna %1: %2").arg(i + 1).arg(i >= server.size() ? QStringLiteral("falta no servidor")
                                                                                              : QStringLiteral("a mais no servidor"));
            continue;
        }
        // A description brings no rows, so the server's kind rests on the declared type alone.
        const QString serverKind = kindOf(server[i].declaredType, QVariant(), rules);
        const QVariant value = firstValue(expected, i);
        // The embedded side knows a type from its declaration or from a value. With neither, the
        // server's own kind is used as the wanted one below, so that only the name can differ. Of
        // 10 matching columns with 3 such, the message says 10 columns and 7 with the type
        // checked.
        const bool typed = !expected.columns[i].declaredType.isEmpty() || !value.isNull();
        // Both names are put in upper case, because Oracle reports unquoted names that way
        // whatever the statement's spelling.
        const QString got = server[i].name.toUpper() + u' ' + serverKind;
        const QString wanted = expected.columns[i].name.toUpper() + u' '
                               + (typed ? kindOf(expected.columns[i].declaredType, value, rules) : serverKind);
        kinds += typed ? 1 : 0;
        if (got != wanted)
            differences << QStringLiteral("coluna %1: servidor %2, relatório espera %3").arg(i + 1).arg(got, wanted);
    }
    if (differences.isEmpty())
        checks.ok(QStringLiteral("%1: %2 colunas como o relatório espera (%3 com o tipo conferido)")
                      .arg(QLatin1String(name))
                      .arg(server.size())
                      .arg(kinds));
    else
        checks.failed(QStringLiteral("%1: %2").arg(QLatin1String(name), differences.join(QStringLiteral("; "))));
}

UsageError fileNotServer(const CommandLine &line, const QString &name)
{
    return line.error(QStringLiteral("%1 é um arquivo de banco da suíte; oracle-check é para um servidor Oracle").arg(name));
}

}

int RunOracleCheckCommand(const QStringList &args, QTextStream &out)
{
    CommandLine line(QStringLiteral("oracle-check"), LoginOptionList());
    if (!line.parse(args)) {
        out << kHelp;
        return 0;
    }
    const LoginOptions login = LoginOptionsOf(line);
    line.expectPositional(0, 0, QStringLiteral("--database CONEXÃO --user NOME"));
    // Tested before the client is loaded and a password is obtained, neither of which is needed to
    // refuse a file.
    if (dataaccess::NamesSuiteDatabaseFile(login.database))
        throw fileNotServer(line, login.database);

    // The client's details are written before the logon, so they are already in the output if
    // Open() throws.
    const oracle::OciClient &client = oracle::ociClient();
    out << "Cliente Oracle: " << client.path << " (versão " << client.version << ")\n";
    TGlobal_Library module;
    dataaccess::Connection &connection = module.DBXConnection;
    connection.Params().SetValue(QStringLiteral("Database"), login.database);
    connection.Params().SetValue(QStringLiteral("User_Name"), login.user);
    connection.Params().SetValue(QStringLiteral("Password"), LoginPassword(login.user));
    if (!login.company.isEmpty())
        connection.Params().SetValue(QStringLiteral("DEFAULT COMPANY"), login.company);
    connection.Open();
    // The name may have become a file since it was read: the check is for a server only.
    auto *oracleSession = dynamic_cast<oracle::Session *>(&connection.Session());
    // The pointer form of the cast gives null for a session of another kind, where a cast to a
    // reference would throw an error without this explanation.
    if (!oracleSession)
        throw fileNotServer(line, login.database);
    oracle::Session &server = *oracleSession;
    out << "Servidor: " << server.serverVersion() << "\n";

    Checks checks(out);
    // Getting here means Open() did not throw, so the logon steps are recorded together as one
    // passed check.
    checks.ok(QStringLiteral("logon de %1, atribuição KORVA_USER, parâmetros NLS e empresa %2")
                  .arg(login.user.toUpper(), login.company.isEmpty() ? QStringLiteral("0") : login.company));
    if (!server.logonWarning().isEmpty())
        out << "aviso do servidor no logon: " << server.logonWarning() << "\n";
    // Printed for the reader to judge: the values are not compared with anything and cannot add a
    // failure.
    dataaccess::Query nls(&connection);
    nls.SetSQL(QStringLiteral("SELECT PARAMETER, VALUE FROM NLS_SESSION_PARAMETERS ORDER BY PARAMETER"));
    nls.Open();
    out << "Parâmetros NLS da sessão:\n";
    for (nls.First(); !nls.Eof(); nls.Next())
        out << "  " << nls.FieldByName(QStringLiteral("PARAMETER")).AsString() << " = "
            << nls.FieldByName(QStringLiteral("VALUE")).AsString() << "\n";

    Expectations expectations;
    const QList<dataaccess::MapRule> &rules = connection.FormatOptions.MapRules;
    for (const NamedStatement &statement : reportStatements()) {
        // The try is inside the loop, so a statement that the server rejects costs one failure and
        // the remaining ones are still compared. An error from the embedded side is caught here
        // too, under the same statement name.
        try {
            compareColumns(checks, statement.name, server.describe(statement.sql), expectations.result(statement.sql), rules);
        } catch (const std::exception &e) {
            checks.failed(QStringLiteral("%1: %2").arg(QLatin1String(statement.name), QString::fromUtf8(e.what())));
        }
    }

    try {
        // The order and the shared session matter: DBMS_XPLAN.DISPLAY() without arguments shows
        // the plan explained last, which has to be this one.
        server.execute(QStringLiteral("EXPLAIN PLAN FOR ") + ResumoStatements::MetadesDosLotes(), {});
        const database::ResultSet plan =
            server.execute(QStringLiteral("SELECT PLAN_TABLE_OUTPUT FROM TABLE(DBMS_XPLAN.DISPLAY())"), {});
        out << "Plano das contagens (MetadesDosLotes):\n";
        for (const QVariantList &row : plan.rows)
            out << "  " << row.value(0).toString() << "\n";
        checks.ok(QStringLiteral("plano das contagens lido"));
    } catch (const std::exception &e) {
        checks.failed(QStringLiteral("plano das contagens: %1").arg(QString::fromUtf8(e.what())));
    }

    // Two statements with differences and an unreadable plan make 3 failures and status 1; the
    // differing columns within one statement count once.
    if (checks.failures() > 0) {
        out << checks.failures() << " verificação(ões) falharam.\n";
        return 1;
    }
    out << "Tudo confere: o relatório pode usar este servidor.\n";
    return 0;
}
