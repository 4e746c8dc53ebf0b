/*
 * Checks the data-access classes against a fixture database: type mapping rules, connections that
 * open and close by themselves, named parameters, client datasets edited in memory and a report
 * pipeline. Each database test builds its own SuiteFixture and Connection, gives the connection
 * the fixture's path and credentials, and runs SQL through a Query. Tests that read the market
 * table load two rows first and enable a role from the AfterConnect hook. Expected failures are
 * compared by message text, so the Portuguese wording is part of what is checked.
 */
#include "dataaccess/client_dataset.h"
#include "dataaccess/connection.h"
#include "base/error.h"
#include "dataaccess/query.h"
#include "reportengine/dataset_pipeline.h"
#include "support/error_text.h"
#include "support/suite_fixture.h"

#include <QtTest>

using namespace dataaccess;

namespace {

// Call it before the connection opens: changing a parameter of an open connection closes it.
void configure(Connection &connection, const SuiteFixture &suite)
{
    connection.Params().SetValue(QStringLiteral("Database"), suite.path());
    connection.Params().SetValue(QStringLiteral("User_Name"), QLatin1String(SuiteFixture::kUser));
    connection.Params().SetValue(QStringLiteral("Password"), QLatin1String(SuiteFixture::kPassword));
}

// Has the signature of AfterConnect and so works on the connection that has just opened. SET ROLE
// lasts for one session only, which is why it belongs in a hook that runs at each connect.
void enableRole(Connection &sender)
{
    Query role(&sender);
    role.SetSQL(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY ") + QLatin1String(SuiteFixture::kRolePassword));
    role.ExecSQL();
}


// Two markets, and a connection that enables the role when it opens.
void withTwoMarkets(SuiteFixture &suite, Connection &connection)
{
    // Later checks rely on these ids: ordering by ID_DESTINO_ABATE puts 'UE' first, and id 2 finds
    // 'MI'.
    suite.load(QStringLiteral("INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA) VALUES (1, 'UE');\n"
                              "INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA) VALUES (2, 'MI');\n"));
    configure(connection, suite);
    // Only stored here. The connection stays closed until a test's first query opens it.
    connection.AfterConnect = enableRole;
}

}

class TestDataAccess : public QObject {
    Q_OBJECT

private slots:
    void mapRulesTakeTheFirstMatchingRule_data()
    {
        QTest::addColumn<int>("precision");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("expected");
        QTest::newRow("first rule") << 2 << 0 << int(DataType::SByte);
        QTest::newRow("second rule") << 4 << 0 << int(DataType::Int16);
        // Precision 10 is above both upper limits, 2 and 4, so no rule applies and BCD stays.
        QTest::newRow("outside every range keeps its type") << 10 << 0 << int(DataType::BCD);
        QTest::newRow("unreported precision passes any range") << 0 << 0 << int(DataType::SByte);
        // Precision 3 misses the first rule and fits the second. Scale -1 lies outside 0 to 0 but
        // does not exclude the rule.
        QTest::newRow("unreported scale passes any range") << 3 << -1 << int(DataType::Int16);
    }
    void mapRulesTakeTheFirstMatchingRule()
    {
        QFETCH(int, precision);
        QFETCH(int, scale);
        QFETCH(int, expected);
        // The ranges overlap, so order decides: precision 2 fits both 0 to 2 and 0 to 4, and the
        // first rule gives SByte.
        const QList<MapRule> rules{{DataType::BCD, 0, 2, 0, 0, DataType::SByte}, {DataType::BCD, 0, 4, 0, 0, DataType::Int16}};
        QCOMPARE(int(applyMapRules(rules, {DataType::BCD, precision, scale, 0})), expected);
    }

    void aStatementOpensAClosedConnection()
    {
        SuiteFixture suite;
        Connection connection;
        configure(connection, suite);
        int afterConnect = 0;
        connection.AfterConnect = [&](Connection &sender) {
            // A failed comparison returns from this lambda only, before the counter moves, so the
            // count check below fails as well.
            QCOMPARE(&sender, &connection);
            ++afterConnect;
        };
        Query query(&connection);
        query.SetSQL(QStringLiteral("SELECT 'X' AS DUMMY FROM DUAL"));
        query.Open();
        QVERIFY(connection.Connected());
        QCOMPARE(afterConnect, 1);
        // The lookup ignores case: the statement names the column DUMMY.
        QCOMPARE(query.FieldByName(QStringLiteral("dummy")).AsString(), QStringLiteral("X"));
        // Opening the query again reuses the open connection, so the hook does not run a second
        // time.
        query.Open();
        QCOMPARE(afterConnect, 1);
    }

    void changingAParameterClosesTheConnection()
    {
        SuiteFixture suite;
        Connection connection;
        configure(connection, suite);
        connection.Open();
        // Removing a name that is not in the list changes nothing and must not close the
        // connection.
        connection.Params().Remove(QStringLiteral("NotThere"));
        QVERIFY(connection.Connected());
        connection.Params().SetValue(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
        QVERIFY(!connection.Connected());
        // Without reopening, the last check would pass on a connection that was already closed.
        connection.Open();
        // The name differs in case from the one set above. If it did not match, nothing would be
        // removed and the connection would stay open.
        connection.Params().Remove(QStringLiteral("default company"));
        QVERIFY(!connection.Connected());
    }

    void aFailedAfterConnectLeavesTheConnectionOpen()
    {
        SuiteFixture suite;
        Connection connection;
        configure(connection, suite);
        connection.AfterConnect = [](Connection &) { throw base::Error(QStringLiteral("set-up failed")); };
        // Open passes the hook's exception to its caller without undoing the connection.
        QCOMPARE(errorText([&] { connection.Open(); }), QStringLiteral("set-up failed"));
        QVERIFY(connection.Connected());
    }

    void parametersBindByNameIgnoringCase()
    {
        SuiteFixture suite;
        Connection connection;
        withTwoMarkets(suite, connection);
        Query query(&connection);
        // Three placeholders make two parameters, because :sigla and :SIGLA are the same name.
        query.SetSQL(QStringLiteral("SELECT SIGLA FROM KORVA_PEC.DESTINO_ABATE WHERE ID_DESTINO_ABATE = :ID OR SIGLA = :sigla OR SIGLA = :SIGLA"));
        QCOMPARE(query.Params().size(), 2);
        query.ParamByName(QStringLiteral("id")).SetAsFloat(2);
        // Matches no row, so the single row found comes from the id alone.
        query.ParamByName(QStringLiteral("SIGLA")).SetAsString(QStringLiteral("none"));
        query.Open();
        QCOMPARE(query.RecordCount(), 1);
        QCOMPARE(query.FieldByName(QStringLiteral("SIGLA")).AsString(), QStringLiteral("MI"));
        QCOMPARE(errorText([&] { query.ParamByName(QStringLiteral("other")); }), QStringLiteral("Query: Parâmetro 'other' não encontrado"));
    }

    void clientDatasetsEditInMemory()
    {
        SuiteFixture suite;
        Connection connection;
        withTwoMarkets(suite, connection);
        Query query(&connection);
        // COLUNA1 is a constant in the statement, not a table column, so its edited values live
        // only in the dataset.
        query.SetSQL(QStringLiteral("SELECT ID_DESTINO_ABATE, 0 AS COLUNA1 FROM KORVA_PEC.DESTINO_ABATE ORDER BY 1"));
        DataSetProvider provider(&query);
        ClientDataSet rows(QStringLiteral("cds"));
        rows.Provider = &provider;
        rows.Open();
        // The client dataset holds its own copy of the rows, and the query behind the provider is
        // closed once they are fetched.
        QVERIFY(!query.Active());
        QCOMPARE(rows.RecordCount(), 2);
        QCOMPARE(rows.FieldByName(QStringLiteral("COLUNA1")).ProviderFlags, ProviderFlags(pfInUpdate) | pfInWhere);

        // A field can be written only between Edit and Post; here the dataset is just browsing.
        QCOMPARE(errorText([&] { rows.FieldByName(QStringLiteral("COLUNA1")).SetAsFloat(1); }),
                 QStringLiteral("cds: O conjunto de dados não está em edição nem em inclusão"));
        rows.Next();
        rows.Edit();
        rows.FieldByName(QStringLiteral("COLUNA1")).SetAsFloat(2.5);
        rows.Post();
        // Going back to the first row shows that the edit reached the second row alone.
        rows.First();
        QCOMPARE(rows.FieldByName(QStringLiteral("COLUNA1")).AsFloat(), 0.0);
        rows.Next();
        QCOMPARE(rows.FieldByName(QStringLiteral("COLUNA1")).AsFloat(), 2.5);
        rows.Next();
        QVERIFY(rows.Eof());
        QCOMPARE(rows.FieldByName(QStringLiteral("COLUNA1")).AsFloat(), 2.5); // past the end, the last row stays current
        QCOMPARE(errorText([&] { rows.FieldByName(QStringLiteral("COLUNA20")); }), QStringLiteral("cds: Campo 'COLUNA20' não encontrado"));
    }

    // The report's pipeline finds a field by its name once; a later load that moves the
    // field still reads it, not what now stands where it was.
    void aPipelineFollowsAFieldThatALoadMoved()
    {
        SuiteFixture suite;
        Connection connection;
        withTwoMarkets(suite, connection);
        Query query(&connection);
        reportengine::DataSetPipeline rows(query, QStringLiteral("rows"));
        // The second pass swaps the columns. A pipeline that kept SIGLA's old position would read
        // the id, 1, instead of 'UE'.
        for (const char *columns : {"ID_DESTINO_ABATE, SIGLA", "SIGLA, ID_DESTINO_ABATE"}) {
            query.SetSQL(QStringLiteral("SELECT %1 FROM KORVA_PEC.DESTINO_ABATE ORDER BY ID_DESTINO_ABATE").arg(QLatin1String(columns)));
            query.Open();
            rows.First();
            QCOMPARE(rows.value(QStringLiteral("sigla")).toString(), QStringLiteral("UE"));
        }
    }
};

QTEST_GUILESS_MAIN(TestDataAccess)
#include "tst_dataaccess.moc"
