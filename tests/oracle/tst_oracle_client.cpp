// The session through the Oracle client (the stand-in client over a demo database) against
// the embedded session on the same file: the same columns, types and values; the client's
// failures as the server words them; every handle freed.
#include "base/error.h"
#include "dataaccess/query.h"
#include "session/global_library.h"
#include "suitedb/admin.h"
#include "support/error_text.h"
#include "support/suite_fixture.h"
#include "tools/demo_database.h"

#include <QtTest>
#include <dlfcn.h>
#include <memory>

using dataaccess::Query;

namespace {

// Sets the parameters without connecting, so a logon failure surfaces later, at an explicit Open
// or at the first query. A bare path reaches the embedded database; the "standin:" prefix sends
// the same file through the client. The caller owns the session, and letting it go out of scope is
// what releases its client handles.
std::unique_ptr<TGlobal_Library> sessionOn(const QString &server)
{
    auto module = std::make_unique<TGlobal_Library>();
    dataaccess::ConnectionParams &params = module->DBXConnection.Params();
    params.SetValue("Database", server);
    params.SetValue("User_Name", SuiteFixture::kUser);
    params.SetValue("Password", SuiteFixture::kPassword);
    params.SetValue("DEFAULT COMPANY", "1");
    return module;
}

size_t liveClientHandles()
{
    // RTLD_NOLOAD finds the library only if a session has already loaded it, so counting never
    // loads it. A successful dlopen still takes a reference, which the dlclose below gives back.
    void *client = dlopen(qgetenv("R101_OCI_LIBRARY").constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!client)
        return 0;
    const auto count = reinterpret_cast<size_t (*)()>(dlsym(client, "OCIStandinLiveHandles"));
    const size_t live = count ? count() : 0;
    dlclose(client);
    return live;
}

// Each column is one string of name and type number, so a single list comparison covers names,
// types and order.
struct Result {
    QStringList columns;
    QList<QVariantList> rows;
};

Result run(dataaccess::Connection &connection, const QString &sql, const database::Binds &binds)
{
    Query query(&connection);
    query.SetSQL(sql);
    // Values go in after the SQL is set and before Open, which executes the statement. Nothing
    // here opens the connection beforehand, so a fresh session logs on during this call.
    for (const auto &[name, value] : binds)
        query.ParamByName(name).Value = value;
    query.Open();
    Result result;
    for (const dataaccess::FieldDef &def : query.FieldDefs())
        result.columns.append(QStringLiteral("%1 %2").arg(def.name.toUpper()).arg(int(def.type)));
    result.rows = query.Rows();
    return result;
}

}

class TestOracleClient : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Lives inside dir_, so the database file goes away with the test object.
    QString path_;
    // Taken from the generated data, so the query bound to this day has rows to find.
    QDate busiestDay_;

private slots:
    void initTestCase()
    {
        QVERIFY2(!qgetenv("R101_OCI_LIBRARY").isEmpty(), "ctest names the stand-in client in R101_OCI_LIBRARY");
        // Must equal the role password the database is created with on the lines below; sessions
        // are given no role password among their own parameters.
        qputenv("KORVA_ROLE_PASSWORD", SuiteFixture::kRolePassword);
        path_ = dir_.filePath("demo.db");
        busiestDay_ = CreateDemoDatabase(path_, QLatin1String(SuiteFixture::kRolePassword), DemoOptions{2, 1}, {}).busiestDay;
        // The numbers listed cover the companies the tests select later: 1 by default, then 2 and
        // 3.
        suitedb::Admin::open(path_).setUser(SuiteFixture::kUser, SuiteFixture::kPassword, {1, 2, 3});
    }

    // First: no client is loaded yet. One without a function is refused and let go of, so
    // the good one is found once the setting names it.
    void aRefusedClientIsNotKept()
    {
        const QByteArray good = qgetenv("R101_OCI_LIBRARY");
        qputenv("R101_OCI_LIBRARY", qgetenv("R101_OCI_LIBRARY_WITHOUT_LOB_READ"));
        // This session stays alive while the next one opens, so the good library has to be found
        // even though the refused session still exists.
        const auto refused = sessionOn("standin:" + path_);
        QVERIFY(errorText([&] { refused->DBXConnection.Open(); }).contains("OCILobRead2"));
        qputenv("R101_OCI_LIBRARY", good);
        const auto accepted = sessionOn("standin:" + path_);
        // Completing without an error is the whole check.
        accepted->DBXConnection.Open();
    }

    // Runs after each test function and each data row, when their local sessions are already
    // destroyed, so a handle still counted here was leaked. Clearing the fault keeps it out of the
    // next row.
    void cleanup()
    {
        qunsetenv("OCI_STANDIN_FAULT");
        QCOMPARE(liveClientHandles(), size_t(0));
    }

    void statementsAnswerAsOnTheEmbeddedDatabase_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<database::Binds>("binds");
        QTest::newRow("numbers, texts and the logo BLOB")
            << "SELECT CODIGO_EMPRESA, SIF, CIDADE, UF, LOGOTIPO FROM KORVA_FIS.EMPRESA ORDER BY CODIGO_EMPRESA" << database::Binds{};
        QTest::newRow("dates, bound and read")
            << "SELECT ID_LOTE_ABATE, DATA, SEQUENCIA, ID_DESTINO_ABATE FROM KORVA_PEC.LOTE_ABATE WHERE DATA = :dia ORDER BY ID_LOTE_ABATE"
            << database::Binds{{"dia", QDateTime(busiestDay_, QTime(0, 0))}};
        QTest::newRow("computed columns and NULLs")
            << "SELECT COUNT(*) AS N, MAX(DATA) AS ULTIMA, NVL(NULL, 'x') AS T, NULL AS NADA, KORVA.PKG_KORVA.GET_EMPRESA AS EMPRESA "
               "FROM KORVA_PEC.LOTE_ABATE" << database::Binds{};
        QTest::newRow("a text bound, accents kept")
            << "SELECT ID_LINHA_PRODUCAO, DESCRICAO FROM KORVA_PCP.LINHA_PRODUCAO WHERE DESCRICAO <> :d ORDER BY 1"
            << database::Binds{{"d", QStringLiteral("Desossa é outra")}};
        // A comparison with NULL is never true in SQL, so the rows come from the number condition
        // alone; the case shows that a NULL can be bound at all.
        QTest::newRow("a number bound, NULL bound")
            << "SELECT SIGLA, DESCRICAO FROM KORVA_PEC.DESTINO_ABATE WHERE ID_DESTINO_ABATE >= :id OR SIGLA = :nada ORDER BY 1"
            << database::Binds{{"id", 2.0}, {"nada", QVariant()}};
    }
    void statementsAnswerAsOnTheEmbeddedDatabase()
    {
        QFETCH(QString, sql);
        QFETCH(database::Binds, binds);
        const auto embedded = sessionOn(path_);
        const auto client = sessionOn("standin:" + path_);
        const Result expected = run(embedded->DBXConnection, sql, binds);
        const Result got = run(client->DBXConnection, sql, binds);
        // Without this, two empty results would compare equal and prove nothing.
        QVERIFY(!expected.rows.isEmpty());
        QCOMPARE(got.columns, expected.columns);
        QCOMPARE(got.rows, expected.rows);
    }

    void logonFailuresCarryTheServersWords_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("expected");
        QTest::newRow("wrong password") << "logon:1017" << "standin:" << "ORA-01017";
        // No fault is set here: the connect string, completed with the path, must fail by itself.
        QTest::newRow("unknown connect string") << "" << "//planta:1521/" << "ORA-12154";
        // This code is a warning, not a refusal, so Open has to succeed; "no error" is the text
        // expected when nothing fails.
        QTest::newRow("password about to expire: logged on") << "logon:28002" << "standin:" << "no error";
    }
    void logonFailuresCarryTheServersWords()
    {
        QFETCH(QString, fault);
        QFETCH(QString, server);
        QFETCH(QString, expected);
        qputenv("OCI_STANDIN_FAULT", fault.toUtf8());
        const auto client = sessionOn(server + path_);
        QVERIFY(errorText([&] { client->DBXConnection.Open(); }).startsWith(expected));
    }

    void aLostConnectionEndsThatRunAndTheNextLogsOnAgain()
    {
        const auto client = sessionOn("standin:" + path_);
        const QString sql = QStringLiteral("SELECT ID_LOTE_ABATE FROM KORVA_PEC.LOTE_ABATE");
        client->DBXConnection.Open();
        // Set after the logon, so the failure falls in the query. It stays set for the second run,
        // which must succeed all the same.
        qputenv("OCI_STANDIN_FAULT", "fetch:3113:3");
        QVERIFY(errorText([&] { run(client->DBXConnection, sql, {}); }).startsWith("ORA-03113"));
        // Still one logon: the failed run reports its error and does not reconnect by itself. The
        // next run does, which brings the count to two.
        QCOMPARE(client->DBXConnection.Logons(), quint64(1));
        QVERIFY(!run(client->DBXConnection, sql, {}).rows.isEmpty());
        QCOMPARE(client->DBXConnection.Logons(), quint64(2));
    }

    void aLostConnectionKeepsTheHostsCompany()
    {
        const auto client = sessionOn("standin:" + path_);
        // Differs from the default of 1 that sessionOn sets, so an answer of 2 after the reconnect
        // proves that the chosen company was restored, not the default.
        client->SetEmpresa(2);
        qputenv("OCI_STANDIN_FAULT", "fetch:3113:1");
        const QString company = QStringLiteral("SELECT KORVA.PKG_KORVA.GET_EMPRESA AS EMPRESA FROM DUAL");
        QVERIFY(errorText([&] { run(client->DBXConnection, company, {}); }).startsWith("ORA-03113"));
        QCOMPARE(run(client->DBXConnection, company, {}).rows, QList<QVariantList>{{2.0}});
        // A parameter changed later takes over from the earlier SetEmpresa: the next query must
        // answer 3, not 2.
        client->DBXConnection.Params().SetValue("DEFAULT COMPANY", "3");
        QCOMPARE(run(client->DBXConnection, company, {}).rows, QList<QVariantList>{{3.0}});
    }

    // Oracle accepts a password that begins with a digit only in double quotes, so enabling the
    // role fails if the password is passed bare. The role password is fixed when the database is
    // created, hence a second file.
    void aRolePasswordStartingWithADigitEnablesTheRole()
    {
        const QString path = dir_.filePath("digit.db");
        CreateDemoDatabase(path, QStringLiteral("7_ROLE_PASSWORD"), DemoOptions{1, 1}, {});
        suitedb::Admin::open(path).setUser(SuiteFixture::kUser, SuiteFixture::kPassword, {1});
        qputenv("KORVA_ROLE_PASSWORD", "7_ROLE_PASSWORD");
        for (const QString &server : {path, "standin:" + path}) {
            const auto module = sessionOn(server);
            QVERIFY(!run(module->DBXConnection, QStringLiteral("SELECT SIF FROM KORVA_FIS.EMPRESA"), {}).rows.isEmpty());
        }
        // Put back because demo.db was created with the fixture's password.
        qputenv("KORVA_ROLE_PASSWORD", SuiteFixture::kRolePassword);
    }
};

QTEST_GUILESS_MAIN(TestOracleClient)
#include "tst_oracle_client.moc"
