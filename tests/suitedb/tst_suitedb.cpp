/*
 * Checks that a local SQL engine, reached through Session, answers like an Oracle server: name
 * translation, dates, functions, NULL rules, error wording, roles and prepared statements. Most
 * tests build a SuiteFixture, log on to its database, run SQL and compare either the first cell or
 * the error text, since errorText turns a thrown error into a string and "no error" stands for
 * success. Slots ending in _data fill a table, and Qt Test then runs the slot of the same name
 * once per row. A fixture usually lives for one row, but two tests keep a static fixture and
 * session across their rows, so a case there must leave the session usable for the next.
 */
#include "suitedb/contract_names.h"
#include "base/error.h"
#include "suitedb/oracle_date.h"
#include "suitedb/session.h"
#include "support/error_text.h"
#include "support/suite_fixture.h"

#include <QtTest>

using suitedb::Session;

namespace {

// Logs on as the fixture's user and, unless told otherwise, enables the role without which the
// contract tables answer ORA-00942. Pass false to test what a session sees before SET ROLE. The
// fixture must outlive the session, which works on the fixture's database file.
std::unique_ptr<Session> logon(const SuiteFixture &suite, bool enableRole = true)
{
    auto session = Session::logon(suite.path(), QLatin1String(SuiteFixture::kUser), QLatin1String(SuiteFixture::kPassword));
    if (enableRole)
        session->execute(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY %1").arg(QLatin1String(SuiteFixture::kRolePassword)), {});
    return session;
}


// Reduces a result to its first cell. An empty result gives the text "no row", so a test can tell
// it from a row whose cell is NULL. Statements that return no rows, such as SET ROLE or a BEGIN
// block, come out as "no row" too.
QVariant single(Session &session, const QString &sql, const database::Binds &binds = {})
{
    const database::ResultSet result = session.execute(sql, binds);
    // The first cell is read unchecked, so a result with rows must have at least one column.
    return result.rows.isEmpty() ? QVariant(QStringLiteral("no row")) : result.rows[0][0];
}

// The first column of every row, NULL written as NULL.
QString firstColumn(const database::ResultSet &result)
{
    QStringList values;
    // Row order is kept, so the joined text also checks sorting: "FIG,CAB,SEM" and "SEM,CAB,FIG"
    // hold the same rows but compare as different.
    for (const QVariantList &row : result.rows)
        values << (row[0].isNull() ? QStringLiteral("NULL") : row[0].toString());
    return values.join(u',');
}

// A routine called with the wrong number or size of arguments: the engine's answer as
// text, "ok" when it gave one.
QString answerTo(const std::function<void()> &call)
{
    const QString error = errorText(call);
    // Keeps what stands before the first colon, so "ORA-00909: ..." becomes "ORA-00909" and the
    // tables can list bare codes without the message.
    return error == u"no error" ? QStringLiteral("ok") : error.section(u':', 0, 0);
}

// One statement run on a session: its first cell (or error) and how many statement texts
// the session has prepared after it. The text "reconnect" logs on afresh instead.
struct Step {
    // Compared with kReconnect before anything is run, so that word never reaches the engine as
    // SQL.
    QString sql;
    database::Binds binds;
    // Compared as text: a number 12.0 is expected as "12", an error with its full message, and a
    // step without rows as "no row".
    QString outcome;
    // A running total for the current session, not a count for this step. It stays at 1 while one
    // text is repeated and starts again at 0 after a reconnect.
    quint64 prepared;
};

// A marker rather than SQL; the step loop recognises it by comparing the whole text.
const QString kReconnect = QStringLiteral("reconnect");
const QString kSetRole = QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY %1").arg(QLatin1String(SuiteFixture::kRolePassword));

}

// Lets a list of steps travel through a test data column as a QVariant. The macro must stand at
// global scope, which is why it follows the closed anonymous namespace instead of sitting beside
// Step.
Q_DECLARE_METATYPE(QList<Step>)

class TestSuiteDb : public QObject {
    Q_OBJECT

private slots:
    void translatesOnlyContractNames_data()
    {
        // A name is rewritten when schema and object belong together: KORVA_PEC.LOTE_ABATE becomes
        // KORVA_PEC$LOTE_ABATE, but KORVA_PEC.EMPRESA stays, as EMPRESA is known under KORVA_FIS.
        // Untranslated text is kept exactly, including its case and spacing.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("schema-qualified table") << "SELECT * FROM KORVA_PEC.LOTE_ABATE L" << "SELECT * FROM KORVA_PEC$LOTE_ABATE L";
        QTest::newRow("lower case") << "from korva_fis.empresa e" << "from KORVA_FIS$EMPRESA e";
        QTest::newRow("wrong schema stays") << "FROM KORVA_PEC.EMPRESA" << "FROM KORVA_PEC.EMPRESA";
        // Oracle lets a function without arguments be called without parentheses; the translation
        // adds them, because the bare name would otherwise read as a column.
        QTest::newRow("function without parentheses")
            << "WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA" << "WHERE CODIGO_EMPRESA = korva_get_empresa()";
        QTest::newRow("mixed case with arguments")
            << "decode(l.codigo_empresa, KORVA.PKG_KORVA.Get_Empresa, 1, 2)" << "decode(l.codigo_empresa, korva_get_empresa(), 1, 2)";
        QTest::newRow("permission") << "KORVA.PERMISSAO_EMPRESA( e.codigo_empresa) = 1" << "korva_permissao_empresa( e.codigo_empresa) = 1";
        QTest::newRow("pseudo-columns") << "SELECT SYSDATE, TRIM(USER) FROM DUAL" << "SELECT korva_sysdate(), TRIM(korva_user()) FROM DUAL";
        // After a dot, USER is a column of x and must not turn into korva_user(), although the
        // same word standing alone does.
        QTest::newRow("column named like a pseudo-column") << "SELECT x.USER FROM t x" << "SELECT x.USER FROM t x";
        QTest::newRow("strings and quoted names untouched")
            << "SELECT 'KORVA_PEC.LOTE_ABATE SYSDATE' AS \"USER\" FROM DUAL" << "SELECT 'KORVA_PEC.LOTE_ABATE SYSDATE' AS \"USER\" FROM DUAL";
        QTest::newRow("comment untouched") << "-- KORVA_PEC.LOTE_ABATE\nSELECT 1 FROM DUAL" << "-- KORVA_PEC.LOTE_ABATE\nSELECT 1 FROM DUAL";
    }
    void translatesOnlyContractNames()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(suitedb::translateContractNames(sql), expected);
    }

    void parsesOracleDates_data()
    {
        // The expected column holds either the stored form, yyyy-MM-dd HH:mm:ss, or the full error
        // text. A format without a time part gives midnight.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("DD/MM/YYYY") << "14/12/2026" << "DD/MM/YYYY" << "2026-12-14 00:00:00";
        QTest::newRow("YYYY-MM-DD") << "2026-12-14" << "YYYY-MM-DD" << "2026-12-14 00:00:00";
        QTest::newRow("with time") << "14/12/2026 23:05:09" << "DD/MM/YYYY HH24:MI:SS" << "2026-12-14 23:05:09";
        QTest::newRow("lower-case format, one-digit day") << "4/1/2026" << "dd/mm/yyyy" << "2026-01-04 00:00:00";
        // Separators have to match the format, and the whole text has to be used up: one trailing
        // "x" is refused with the same error as a wrong separator.
        QTest::newRow("separator mismatch") << "14-12-2026" << "DD/MM/YYYY" << "ORA-01861: o literal não corresponde à string de formato";
        QTest::newRow("trailing text") << "14/12/2026x" << "DD/MM/YYYY" << "ORA-01861: o literal não corresponde à string de formato";
        QTest::newRow("month 13") << "14/13/2026" << "DD/MM/YYYY" << "ORA-01843: mês inválido";
        // Month 2 is in range, so this gets past the check that stops month 13 and fails on the
        // day instead, which has an error code of its own.
        QTest::newRow("30 February") << "30/02/2026" << "DD/MM/YYYY" << "ORA-01839: data inválida para o mês especificado";
        QTest::newRow("hour 24") << "14/12/2026 24:00:00" << "DD/MM/YYYY HH24:MI:SS" << "ORA-01850: a hora deve estar entre 0 e 23";
    }
    void parsesOracleDates()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QString result;
        // Value and error share one string so that a single comparison covers both kinds of row.
        // An exception of a type other than base::Error is not caught here and fails the test.
        try {
            result = suitedb::oracleDateToStored(text, format);
        } catch (const base::Error &e) {
            result = e.text();
        }
        QCOMPARE(result, expected);
    }

    void oracleFunctionsKeepOracleSemantics_data()
    {
        // Each expression is placed in SELECT ... FROM DUAL, and an empty QVariant stands for an
        // expected NULL.
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("NVL null") << "NVL(NULL, 'b')" << QVariant(QStringLiteral("b"));
        QTest::newRow("NVL value") << "NVL('a', 'b')" << QVariant(QStringLiteral("a"));
        QTest::newRow("DECODE match") << "DECODE('TOTAL', 'TOTAL', 'x', 'y')" << QVariant(QStringLiteral("x"));
        QTest::newRow("DECODE default") << "DECODE('MI', 'TOTAL', 'x', 'y')" << QVariant(QStringLiteral("y"));
        // DECODE treats two NULLs as equal, unlike the = operator, so an implementation built on
        // plain equality would answer 'other' here.
        QTest::newRow("DECODE null matches null") << "DECODE(NULL, NULL, 'null', 'other')" << QVariant(QStringLiteral("null"));
        QTest::newRow("DECODE number against text") << "DECODE(1, '1', 'one', 'other')" << QVariant(QStringLiteral("one"));
        QTest::newRow("DECODE without default") << "DECODE(3, 1, 'one')" << QVariant();
        QTest::newRow("LPAD pads") << "LPAD(7, 2, '0')" << QVariant(QStringLiteral("07"));
        // The width is a limit as well as a target: LPAD(123, 2, '0') keeps the first two
        // characters, "12".
        QTest::newRow("LPAD cuts a longer text") << "LPAD(123, 2, '0')" << QVariant(QStringLiteral("12"));
        // Width 5 less the one character of 'x' leaves four to fill, so 'ab' is used twice and
        // gives "ababx".
        QTest::newRow("LPAD repeats the pad") << "LPAD('x', 5, 'ab')" << QVariant(QStringLiteral("ababx"));
        QTest::newRow("LPAD of null") << "LPAD(NULL, 2, '0')" << QVariant();
        QTest::newRow("GREATEST") << "GREATEST(2, LENGTH('123'))" << QVariant(qint64(3));
        // One NULL argument makes the whole result NULL; it is not skipped as an aggregate such as
        // MAX would do.
        QTest::newRow("GREATEST with null") << "GREATEST(2, NULL)" << QVariant();
        QTest::newRow("TO_DATE") << "TO_DATE('14/12/2026','DD/MM/YYYY')" << QVariant(QStringLiteral("2026-12-14 00:00:00"));
        QTest::newRow("HEXTORAW") << "HEXTORAW('424D')" << QVariant(QByteArray("BM"));
        QTest::newRow("TRUNC of a date") << "TRUNC(TO_DATE('14/12/2026 23:05:09','DD/MM/YYYY HH24:MI:SS'))"
                                         << QVariant(QStringLiteral("2026-12-14 00:00:00"));
        // Truncation goes towards zero. Rounding down would give -3 for -2.7, where -2 is
        // expected.
        QTest::newRow("TRUNC of a negative number") << "TRUNC(-2.7)" << QVariant(-2.0);
        QTest::newRow("TRUNC of a number in text") << "TRUNC('12.5')" << QVariant(12.0);
        QTest::newRow("TRUNC of null") << "TRUNC(NULL)" << QVariant();
    }
    void oracleFunctionsKeepOracleSemantics()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        // A new database and session for each row, so one expression cannot influence the next.
        SuiteFixture suite;
        auto session = logon(suite);
        QCOMPARE(single(*session, QStringLiteral("SELECT %1 FROM DUAL").arg(expression)), expected);
    }

    void nullsAreTheServers_data()
    {
        // The bind column is passed as v in every row, even where the statement has no :v. An
        // empty type column means that the declared column type is not checked.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("bind");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("type");
        const QString points = QStringLiteral("SELECT PONTO_CONTROLE FROM KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE ");
        QTest::newRow("'' is NULL") << "SELECT CASE WHEN '' IS NULL THEN 'null' ELSE 'text' END FROM DUAL" << QVariant() << "null" << "";
        QTest::newRow("NVL of ''") << "SELECT NVL('', 'x') FROM DUAL" << QVariant() << "x" << "";
        QTest::newRow("'' bound") << "SELECT NVL(:v, 'x') FROM DUAL" << QVariant(QString()) << "x" << "";
        QTest::newRow("'' loaded") << points + "WHERE DESCRICAO IS NULL" << QVariant() << "SEM" << "";
        QTest::newRow("text || NULL") << "SELECT 'a' || NULL FROM DUAL" << QVariant() << "a" << "";
        QTest::newRow("number || NULL") << "SELECT 1 || NULL FROM DUAL" << QVariant() << "1" << "";
        QTest::newRow("only NULLs") << "SELECT NULL || '' FROM DUAL" << QVariant() << "NULL" << "";
        // With || at the same level as + and read from the left, this is ((2 + 3) || 'x') || (2 *
        // 3), which gives "5x6". If || bound tighter than the arithmetic, 3 || 'x' || 2 would be
        // joined first and the result would differ.
        QTest::newRow("|| binds as + does") << "SELECT 2 + 3 || 'x' || 2 * 3 FROM DUAL" << QVariant() << "5x6" << "";
        // The three loaded rows give the keys "2Cabeça", "1Fígado" and, for SEM, NULL because both
        // its parts are NULL. COUNT skips the NULL, which leaves 2. If NULL || '' gave an empty
        // text instead, the count would be 3.
        QTest::newRow("|| in a key with a NULL part")
            << "SELECT COUNT(DISTINCT ORDEM || DESCRICAO) FROM KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE" << QVariant() << "2" << "";
        // ORDEM is 1 for FIG, 2 for CAB and NULL for SEM. NULL sorts as the largest value: last
        // when ascending and first when descending, unless the query says otherwise. The window
        // ordering below follows the same rule, so SEM gets row number 3.
        QTest::newRow("ascending: NULLs last") << points + "ORDER BY ORDEM" << QVariant() << "FIG,CAB,SEM" << "";
        QTest::newRow("descending: NULLs first") << points + "ORDER BY ORDEM DESC" << QVariant() << "SEM,CAB,FIG" << "";
        QTest::newRow("NULLS FIRST written out") << points + "ORDER BY ORDEM NULLS FIRST" << QVariant() << "SEM,FIG,CAB" << "";
        QTest::newRow("row numbers: NULLs last")
            << "SELECT PONTO_CONTROLE FROM (SELECT PONTO_CONTROLE, ROW_NUMBER() OVER (ORDER BY ORDEM) N "
               "FROM KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE) WHERE N = 3" << QVariant() << "SEM" << "";
        // The sum is NULL, so the cell itself carries no type; the column must still be declared
        // NUMBER. The same goes for MAX over the empty LOTE_ABATE, which must still be a DATE,
        // even when the column passes through an inline view under another name.
        QTest::newRow("SUM of NULLs is a number")
            << "SELECT SUM(QUANTIDADE) TOTAL FROM KORVA_PEC.LOTE_ABATE_CURRAL" << QVariant() << "NULL" << "NUMBER";
        QTest::newRow("MAX of no dates is a date") << "SELECT MAX(DATA) FROM KORVA_PEC.LOTE_ABATE" << QVariant() << "NULL" << "DATE";
        QTest::newRow("through an inline view")
            << "SELECT MAX(D) ULTIMA FROM (SELECT L.DATA D FROM KORVA_PEC.LOTE_ABATE L)" << QVariant() << "NULL" << "DATE";
    }
    void nullsAreTheServers()
    {
        QFETCH(QString, sql);
        QFETCH(QVariant, bind);
        QFETCH(QString, expected);
        QFETCH(QString, type);
        SuiteFixture suite;
        // Loaded before the logon. SEM has '' as its description and NULL as its order, so it
        // serves both the test of a loaded empty text and those of sorting.
        suite.load(QStringLiteral(
            "INSERT INTO KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE (PONTO_CONTROLE, DESCRICAO, ORDEM) VALUES ('CAB', 'Cabeça', 2);\n"
            "INSERT INTO KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE (PONTO_CONTROLE, DESCRICAO, ORDEM) VALUES ('SEM', '', NULL);\n"
            "INSERT INTO KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE (PONTO_CONTROLE, DESCRICAO, ORDEM) VALUES ('FIG', 'Fígado', 1);\n"
            "INSERT INTO KORVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE, QUANTIDADE) VALUES (1, NULL);\n"));
        auto session = logon(suite);
        for (int run = 1; run <= 2; ++run) { // the second run reuses the prepared statement
            const database::ResultSet result = session->execute(sql, {{QStringLiteral("v"), bind}});
            QCOMPARE(firstColumn(result), expected);
            // The type is checked on both runs, so a reused statement has to report it just as a
            // newly prepared one does.
            if (!type.isEmpty())
                QCOMPARE(result.columns[0].declaredType, type);
        }
    }

    void routinesCheckTheirArguments_data()
    {
        // The same call is made by two routes. Through a session it passes the server-like checks
        // first; inside a load it goes to the engine's routine directly. The two expected columns
        // differ where just one route knows the name: korva_concat() is an unknown name
        // (ORA-00904) to a session but has too few arguments (ORA-00909) in a load, and
        // KORVA.PERMISSAO_EMPRESA() is the reverse.
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("inSession");
        QTest::addColumn<QString>("inLoad");
        QStringList many;
        // 130 arguments, 0 to 129, are enough for DECODE and GREATEST to answer ORA-00939, too
        // many arguments, rather than ORA-00909, a wrong number of them.
        for (int i = 0; i < 130; ++i)
            many << QString::number(i);
        const QString tooMany = many.join(u',');
        // "%1" in a call marks where the long argument list goes. The extreme numbers test
        // conversion to a length: 1e10 is refused as out of range, while -1e300, or 1e300 with an
        // empty pad, must be accepted without overflowing. Two texts of 3000 characters are fine
        // singly, but their joined 6000 are too long for one value and give ORA-01489.
        const struct {
            const char *call;
            const char *inSession;
            const char *inLoad;
        } cases[] = {
            {"NVL()", "ORA-00909", "ORA-00909"},
            {"NVL(1, 2, 3)", "ORA-00909", "ORA-00909"},
            {"DECODE()", "ORA-00909", "ORA-00909"},
            {"DECODE(1, 2)", "ORA-00909", "ORA-00909"},
            {"DECODE(%1)", "ORA-00939", "ORA-00939"},
            {"LPAD()", "ORA-00909", "ORA-00909"},
            {"LPAD('x', 2, '0', 4)", "ORA-00909", "ORA-00909"},
            {"LPAD('x', 1e10)", "ORA-01428", "ORA-01428"},
            {"LPAD('x', -1e300, '0')", "ok", "ok"},
            {"LPAD('x', 1e300, '')", "ok", "ok"},
            {"GREATEST()", "ORA-00909", "ORA-00909"},
            {"GREATEST(%1)", "ORA-00939", "ORA-00939"},
            {"TO_DATE()", "ORA-00909", "ORA-00909"},
            {"TO_DATE('1/1/2026', 'DD/MM/YYYY', 'x')", "ORA-00909", "ORA-00909"},
            {"TO_DATE(LPAD('1', 3000, '1'), 'DD/MM/YYYY')", "ORA-01861", "ORA-01861"},
            {"HEXTORAW()", "ORA-00909", "ORA-00909"},
            {"HEXTORAW('41', '42')", "ORA-00909", "ORA-00909"},
            {"LPAD('x', 3000, 'x') || LPAD('y', 3000, 'y')", "ORA-01489", "ORA-01489"},
            {"korva_concat()", "ORA-00904", "ORA-00909"},
            {"KORVA.PKG_KORVA.GET_EMPRESA(1)", "ORA-00909", "ORA-00904"},
            {"KORVA.PERMISSAO_EMPRESA()", "ORA-00909", "ORA-00904"},
            {"KORVA.PERMISSAO_EMPRESA(1, 2)", "ORA-00909", "ORA-00904"},
            {"KORVA.PERMISSAO_EMPRESA(1e308)", "ok", "ORA-00904"},
            {"SYSDATE()", "ORA-00904", "ORA-00904"},
        };
        // The row is named after the unexpanded call, so a failure shows "DECODE(%1)" and not 130
        // numbers.
        for (const auto &c : cases)
            QTest::newRow(c.call) << QString::fromLatin1(c.call).replace(QStringLiteral("%1"), tooMany)
                                  << QString::fromLatin1(c.inSession) << QString::fromLatin1(c.inLoad);
    }
    void routinesCheckTheirArguments()
    {
        QFETCH(QString, call);
        QFETCH(QString, inSession);
        QFETCH(QString, inLoad);
        // Static, so all rows share one database and one logon. The session is built after the
        // fixture and therefore destroyed before it. Since most rows provoke an error, this also
        // shows that a refused call leaves the session usable.
        static SuiteFixture suite;
        static const std::unique_ptr<Session> session = logon(suite);
        QCOMPARE(answerTo([&] { session->execute(QStringLiteral("SELECT %1 FROM DUAL").arg(call), {}); }), inSession);
        // Hidden in a load, the call reaches the same routine inside the engine.
        const QString script = QStringLiteral("DELETE FROM KORVA_PEC.TIPIFICACAO_GADO;\n"
                                              "INSERT INTO KORVA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO) "
                                              "SELECT 1, %1 FROM DUAL;\n").arg(call);
        // The DELETE on the script's first line clears the row that an earlier accepted call
        // inserted. The INSERT under test starts on the second line, so an error has to be
        // reported for "linha 2".
        const QString loadError = errorText([&] { suite.admin().loadScript(script); });
        QVERIFY2(loadError == u"no error" || loadError.startsWith(QLatin1String("linha 2: ")), qPrintable(loadError));
        // A load error reads "linha 2: ORA-00909: ...". The part after the first colon, trimmed,
        // is the code, which makes it comparable with the session's answer.
        QCOMPARE(loadError == u"no error" ? QStringLiteral("ok") : loadError.section(u':', 1, 1).trimmed(), inLoad);
    }

    // What the engine would run but the server refuses, with the server's error; and
    // statements of the server's own that must still run.
    void onlyWhatTheServerParsesRuns_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected"); // how the error starts, or "ok"
        // Expected texts are prefixes: some rows fix the whole message, others just the code or
        // the name it quotes. The rows marked "ok" guard against refusing too much. IN (, EXISTS
        // (, OVER (, NUMBER(4) and T (A) all put a parenthesis after a word without calling a
        // function, and a forbidden word inside a string, a quoted name or a comment is no use of
        // it. "typeof (1)" shows the opposite: a space before the parenthesis still makes a call.
        const struct {
            const char *name;
            const char *sql;
            const char *expected;
        } cases[] = {
            {"double-quoted text", "SELECT \"abc\" FROM DUAL", "ORA-00904: \"ABC\""},
            {"double-quoted text compared", "SELECT 1 FROM DUAL WHERE DUMMY = \"X\"", "ORA-00904: \"X\""},
            {"LIMIT", "SELECT DUMMY FROM DUAL LIMIT 1", "ORA-00933: o comando SQL não foi encerrado adequadamente"},
            {"LIMIT with OFFSET in a subquery", "SELECT * FROM (SELECT DUMMY FROM DUAL limit 1 offset 0)", "ORA-00933"},
            {"==", "SELECT 1 FROM DUAL WHERE 1 == 1", "ORA-00936: expressão ausente"},
            {"IFNULL", "SELECT IFNULL(NULL, 1) FROM DUAL", "ORA-00904: \"IFNULL\": identificador inválido"},
            {"GROUP_CONCAT", "SELECT group_concat(DUMMY) FROM DUAL", "ORA-00904: \"GROUP_CONCAT\""},
            {"IIF", "SELECT IIF(1 = 1, 'a', 'b') FROM DUAL", "ORA-00904: \"IIF\""},
            {"typeof", "SELECT typeof (1) FROM DUAL", "ORA-00904: \"TYPEOF\""},
            {"date", "SELECT 1 FROM DUAL WHERE date('now') IS NOT NULL", "ORA-00904: \"DATE\""},
            {"the engine's name of ||", "SELECT korva_concat('a', 'b') FROM DUAL", "ORA-00904: \"KORVA_CONCAT\""},
            {"a routine outside the suite's packages", "SELECT KORVA.PKG_KORVA.GET_LINHA() FROM DUAL",
             "ORA-00904: \"KORVA.PKG_KORVA.GET_LINHA\""},
            {"quoted function name", "SELECT \"nvl\"(NULL, 1) FROM DUAL", "ORA-00904: \"nvl\""},
            {"functions the server shares",
             "SELECT COUNT(*), MAX(ABS(-1)), COALESCE(NULL, 2), SUBSTR(UPPER(TRIM(' ab ')), 1, 1), INSTR('ab', 'b'), "
             "ROUND(2.5), MOD(7, 3), REPLACE('ab', 'b', 'c') FROM DUAL",
             "ok"},
            {"functions of the suite", "SELECT NVL(NULL, 1), DECODE(1, 1, 'a'), LPAD(1, 2, '0'), TRUNC(SYSDATE), "
                                       "KORVA.PERMISSAO_EMPRESA(1), KORVA.PKG_KORVA.GET_EMPRESA(), USER FROM DUAL",
             "ok"},
            {"subqueries, windows and casts",
             "SELECT ROW_NUMBER() OVER (PARTITION BY (DUMMY) ORDER BY DUMMY), CAST(1 AS NUMBER(4)) FROM DUAL D "
             "WHERE EXISTS (SELECT 1 FROM DUAL) AND D.DUMMY IN ('X') AND NOT (1 = 2) AND 1 NOT IN (2) AND 1 != 2",
             "ok"},
            {"named subquery with its columns", "WITH T (A) AS (SELECT 1 FROM DUAL) SELECT \"A\" FROM T", "ok"},
            {"words in text, names and comments",
             "SELECT 'LIMIT 1 == IFNULL(' \"LIMIT\" FROM DUAL -- LIMIT IFNULL(\n/* == */", "ok"},
        };
        // Read as UTF-8 because the messages hold accented letters; as Latin-1 those would be
        // garbled and never match.
        for (const auto &c : cases)
            QTest::newRow(c.name) << QString::fromUtf8(c.sql) << QString::fromUtf8(c.expected);
    }
    void onlyWhatTheServerParsesRuns()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        // One database and session serve all rows, so a refused statement must not disturb those
        // after it.
        static SuiteFixture suite;
        static const std::unique_ptr<Session> session = logon(suite);
        const QString error = errorText([&] { session->execute(sql, {}); });
        const QString outcome = error == u"no error" ? QStringLiteral("ok") : error;
        QVERIFY2(outcome.startsWith(expected), qPrintable(outcome));
    }

    void logonFailuresAreWordedAsTheServerDoes_data()
    {
        // The database column is a code: empty means the fixture's own file, "-" means no path at
        // all, and any other text is a file name inside the fixture's folder.
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        QTest::newRow("wrong password") << "" << SuiteFixture::kUser << "Wrong_Password_1" << "ORA-01017: nome de usuário/senha inválido; logon negado";
        // An unknown user gets the same text as a wrong password, so the answer does not reveal
        // which user names exist.
        QTest::newRow("unknown user") << "" << "NOBODY" << SuiteFixture::kPassword << "ORA-01017: nome de usuário/senha inválido; logon negado";
        QTest::newRow("empty password") << "" << SuiteFixture::kUser << "" << "ORA-01017: nome de usuário/senha inválido; logon negado";
        QTest::newRow("no database") << "-" << SuiteFixture::kUser << SuiteFixture::kPassword << "ORA-12162: TNS:o nome do serviço de rede foi especificado incorretamente";
        QTest::newRow("missing file") << "missing.db" << SuiteFixture::kUser << SuiteFixture::kPassword << "ORA-12154: TNS:não foi possível resolver o identificador de conexão especificado";
    }
    void logonFailuresAreWordedAsTheServerDoes()
    {
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        SuiteFixture suite;
        const QString path = database.isEmpty() ? suite.path() : database == u"-" ? QString() : suite.folder() + u'/' + database;
        const QString error = errorText([&] { Session::logon(path, user, password); });
        QVERIFY2(error.startsWith(expected), qPrintable(error));
        // The message must not repeat the password. The second condition is needed for the
        // empty-password row, because any string contains the empty string.
        QVERIFY(!error.contains(password) || password.isEmpty());
    }

    void userNamesIgnoreCase()
    {
        SuiteFixture suite;
        // The lower-case name is accepted, and USER then reports it in upper case, so later
        // comparisons with the user name can rely on one spelling.
        auto session = Session::logon(suite.path(), QStringLiteral("inspetor"), QLatin1String(SuiteFixture::kPassword));
        QCOMPARE(single(*session, QStringLiteral("SELECT USER FROM DUAL")), QVariant(QStringLiteral("INSPETOR")));
    }

    void aFileThatIsNotASuiteDatabaseIsRefused()
    {
        SuiteFixture suite;
        const QString path = suite.folder() + QStringLiteral("/notes.db");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Filled with plain bytes and closed before the logon, so that the content is on disk when
        // the file is opened. The user and password do not matter: the complaint has to be about
        // the file, not ORA-01017.
        file.write(QByteArray(4096, 'x'));
        file.close();
        QVERIFY(errorText([&] { Session::logon(path, QStringLiteral("A"), QStringLiteral("B")); }).contains(QStringLiteral("não é um banco da suíte")));
    }

    void aDatabaseInMemoryLeavesNoFile()
    {
        QTemporaryDir dir;
        const QString before = QDir::currentPath();
        // If ":memory:" were taken as a file name, the file would appear in the current directory.
        // An empty temporary directory is made current so that such a file would be seen.
        QVERIFY(QDir::setCurrent(dir.path()));
        const QString error = errorText([] {
            // Made twice, so a second database in memory must not run into anything left by the
            // first. Each Admin is destroyed at the end of its pass, before the directory is
            // listed.
            for (int made = 1; made <= 2; ++made) {
                suitedb::Admin admin = suitedb::Admin::create(QStringLiteral(":memory:"), QLatin1String(SuiteFixture::kRolePassword));
                admin.loadScript(QStringLiteral("INSERT INTO KORVA_PEC.PARAMETROS (CODIGO_EMPRESA) VALUES (1);\n"));
            }
        });
        // Restored before the first comparison, since a failing QCOMPARE returns from the test at
        // once and later tests would then run in a directory that is about to be removed. Errors
        // were caught as text above for the same reason.
        QDir::setCurrent(before);
        QCOMPARE(error, QStringLiteral("no error"));
        // Hidden entries are included, so a file whose name starts with a dot would also fail the
        // test.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void contractTablesNeedTheRole()
    {
        SuiteFixture suite;
        auto session = logon(suite, false);
        const QString read = QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.LOTE_ABATE");
        // Without the role the table is reported as missing, not as forbidden, while DUAL can
        // still be read.
        QCOMPARE(errorText([&] { session->execute(read, {}); }), QStringLiteral("ORA-00942: a tabela ou view não existe"));
        QCOMPARE(single(*session, QStringLiteral("SELECT 'X' FROM DUAL")), QVariant(QStringLiteral("X")));
        QCOMPARE(errorText([&] { session->execute(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY WRONG_1"), {}); }),
                 QStringLiteral("ORA-01979: senha ausente ou inválida para a atribuição 'KORVA_USER'"));
        // A failed SET ROLE leaves the session open and the role off. After the right password the
        // very same query text succeeds, so the earlier refusal must not have been kept with the
        // statement.
        QVERIFY(!session->roleEnabled());
        session->execute(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY %1").arg(QLatin1String(SuiteFixture::kRolePassword)), {});
        QCOMPARE(single(*session, read), QVariant(qint64(0)));
    }

    void aRememberedRolePasswordAcceptsOnlyItself()
    {
        SuiteFixture suite;
        // The returned session is destroyed at once; what is remembered has to outlast it, as the
        // attempts below use new sessions.
        logon(suite); // the right password, remembered from now on
        // The second wrong password is the right one with an X added, which would be accepted if
        // just the beginning were compared.
        for (const QString &wrong : {QStringLiteral("WRONG_1"), QLatin1String(SuiteFixture::kRolePassword) + QStringLiteral("X")}) {
            auto session = logon(suite, false);
            QCOMPARE(errorText([&] { session->execute(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY %1").arg(wrong), {}); }),
                     QStringLiteral("ORA-01979: senha ausente ou inválida para a atribuição 'KORVA_USER'"));
            QVERIFY(!session->roleEnabled());
        }
        // The right password must still work after the two refusals.
        QVERIFY(logon(suite)->roleEnabled());
    }

    void theEnginesOwnTablesStayHidden()
    {
        SuiteFixture suite;
        auto session = logon(suite);
        // Naming an engine table directly, in quotes, gets the same answer as naming a table that
        // does not exist, so the error does not confirm that the table is there.
        QCOMPARE(errorText([&] { session->execute(QStringLiteral("SELECT SENHA FROM \"KORVA$SEC_USUARIO\""), {}); }),
                 QStringLiteral("ORA-00942: a tabela ou view não existe"));
        QCOMPARE(errorText([&] { session->execute(QStringLiteral("SELECT * FROM KORVA_PEC.NAO_EXISTE"), {}); }),
                 QStringLiteral("ORA-00942: a tabela ou view não existe"));
    }

    void sessionsOnlyRead()
    {
        SuiteFixture suite;
        auto session = logon(suite);
        const QString error = errorText([&] {
            session->execute(QStringLiteral("INSERT INTO KORVA_PEC.PARAMETROS (CODIGO_EMPRESA) VALUES (1)"), {});
        });
        // Any error will do here; what counts is that the write is refused and, by the next check,
        // that no row was stored.
        QVERIFY2(error != u"no error", qPrintable(error));
        QCOMPARE(single(*session, QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.PARAMETROS")), QVariant(qint64(0)));
    }

    void sessionRoutinesKeepTheWorkingCompany()
    {
        // The user is given companies 1 and 12, so 12 can be chosen and 2 cannot.
        SuiteFixture suite({1, 12});
        auto session = logon(suite);
        // Before a company is set the function returns NULL, not 0; further down, 0 is a value
        // that can be set.
        QCOMPARE(single(*session, QStringLiteral("SELECT KORVA.PKG_KORVA.GET_EMPRESA FROM DUAL")), QVariant());
        session->execute(QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;"), {});
        // The bind is named in upper case and the placeholder in lower case: bind names are
        // matched without regard to case.
        session->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"), {{QStringLiteral("EMPRESA"), 12.0}});
        QCOMPARE(single(*session, QStringLiteral("SELECT KORVA.PKG_KORVA.GET_EMPRESA FROM DUAL")), QVariant(12.0));
        QCOMPARE(single(*session, QStringLiteral("SELECT KORVA.PERMISSAO_EMPRESA(12) FROM DUAL")), QVariant(qint64(1)));
        QCOMPARE(single(*session, QStringLiteral("SELECT KORVA.PERMISSAO_EMPRESA(2) FROM DUAL")), QVariant(qint64(0)));
        QCOMPARE(errorText([&] {
                     session->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"), {{QStringLiteral("empresa"), 2.0}});
                 }),
                 QStringLiteral("ORA-20001: Usuário INSPETOR sem permissão para a empresa 2"));
        // The refused change to company 2 must leave 12 in force, so permission has to be checked
        // before the value is stored.
        QCOMPARE(single(*session, QStringLiteral("SELECT KORVA.PKG_KORVA.GET_EMPRESA FROM DUAL")), QVariant(12.0));
        // Company 0 is accepted although it is not among the user's companies, so the permission
        // check does not apply to it.
        session->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(0); END;"), {});
        QCOMPARE(single(*session, QStringLiteral("SELECT KORVA.PKG_KORVA.GET_EMPRESA FROM DUAL")), QVariant(0.0));
        QCOMPARE(errorText([&] {
                     session->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"),
                                      {{QStringLiteral("empresa"), std::nan("")}});
                 }),
                 QStringLiteral("ORA-01722: número inválido"));
        // A BEGIN block runs known routines; an unknown one is refused with the PL/SQL error for
        // an undeclared name.
        QVERIFY(errorText([&] { session->execute(QStringLiteral("BEGIN KORVA.DROP_ALL; END;"), {}); }).contains(QLatin1String("PLS-00201")));
    }

    void preparedStatementsAreReused_data()
    {
        QTest::addColumn<bool>("roleFirst");
        QTest::addColumn<QList<Step>>("steps");
        const QString nvl = QStringLiteral("SELECT NVL(:v, 'nulo') FROM DUAL");
        // A null that still carries the type double. It must be bound as NULL, just like the
        // untyped QVariant(), and not as 0.
        const QVariant typedNull(QMetaType::fromType<double>());
        // The text is prepared once and the count stays at 1 while values, NULLs and types change.
        // Each run has to replace the earlier bind: a leftover 12 would show in place of "nulo".
        QTest::newRow("binds value, NULL, value")
            << true
            << QList<Step>{{nvl, {{"v", 12.0}}, "12", 1}, {nvl, {{"v", QVariant()}}, "nulo", 1},
                           {nvl, {{"v", 7.0}}, "7", 1}, {nvl, {{"v", typedNull}}, "nulo", 1},
                           {nvl, {{"v", "texto"}}, "texto", 1}};
        const QString date = QStringLiteral("SELECT TO_DATE(:d, 'DD/MM/YYYY') FROM DUAL");
        // The first run fails while executing, and the statement must be reset before its next
        // use. The third run passes no bind and has to be refused, not run with the date bound
        // just before. The count stays at 1 throughout.
        QTest::newRow("reuse after a failed step")
            << true
            << QList<Step>{{date, {{"d", "30/02/2026"}}, "ORA-01839: data inválida para o mês especificado", 1},
                           {date, {{"d", "14/12/2026"}}, "2026-12-14 00:00:00", 1},
                           {date, {}, "ORA-01008: nem todas as variáveis foram vinculadas", 1},
                           {date, {{"d", "15/12/2026"}}, "2026-12-15 00:00:00", 1}};
        const QString count = QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.PARAMETROS");
        // The refused query adds nothing to the count, nor does SET ROLE. The query is prepared
        // once, after the role is enabled.
        QTest::newRow("refused before SET ROLE, accepted after")
            << false
            << QList<Step>{{count, {}, "ORA-00942: a tabela ou view não existe", 0}, {kSetRole, {}, "no row", 0},
                           {count, {}, "0", 1}, {count, {}, "0", 1}};
        const QString company = QStringLiteral("SELECT NVL(KORVA.PKG_KORVA.GET_EMPRESA, -1) FROM DUAL");
        const QString setCompany = QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;");
        // The new session begins with an empty count and no working company, so the query that
        // gave 2 now gives -1. The BEGIN block that sets the company does not add to the count.
        QTest::newRow("reconnect")
            << true
            << QList<Step>{{setCompany, {{"empresa", 2.0}}, "no row", 0}, {company, {}, "2", 1},
                           {kReconnect, {}, "no row", 0}, {company, {}, "-1", 1}, {company, {}, "-1", 1}};
    }
    void preparedStatementsAreReused()
    {
        QFETCH(bool, roleFirst);
        QFETCH(QList<Step>, steps);
        SuiteFixture suite;
        auto session = logon(suite, roleFirst);
        for (const Step &step : steps) {
            QString outcome;
            if (step.sql == kReconnect) {
                // The new session is opened before the assignment destroys the old one, so for a
                // moment both use the database. It has the role enabled whatever roleFirst says.
                session = logon(suite);
                outcome = QStringLiteral("no row");
            } else {
                const QString error = errorText([&] { outcome = single(*session, step.sql, step.binds).toString(); });
                // When the call throws, outcome is still empty and takes the error text instead.
                if (error != u"no error")
                    outcome = error;
            }
            QCOMPARE(outcome, step.outcome);
            // Checked after failed steps as well, so a refusal or an error that altered the count
            // would show at the step that caused it.
            QCOMPARE(session->statementsPrepared(), step.prepared);
        }
    }

    void sysdateFollowsTheServerClockOffset()
    {
        SuiteFixture suite;
        // Three hours are 10800 seconds. The offset is set before the logon, so the session finds
        // it in place.
        suite.admin().setClockOffset(3 * 3600);
        auto session = logon(suite);
        const QVariantList row = session->execute(QStringLiteral("SELECT SYSDATE, TRUNC(SYSDATE) FROM DUAL"), {}).rows[0];
        const QDateTime server = suitedb::dateFromStored(row[0].toString());
        // The difference between the local clock and SYSDATE, less the 10800 seconds, may be 2
        // seconds either way, which allows for the time the query takes and for the missing
        // fractions.
        QVERIFY(qAbs(QDateTime::currentDateTime().secsTo(server) - 3 * 3600) <= 2);
        // The expected day comes from the SYSDATE of the same row, not from the local clock. At
        // 23:30 local time the server is at 02:30 on the next day, and TRUNC has to give that day.
        QCOMPARE(row[1].toString(), server.date().toString(Qt::ISODate) + QStringLiteral(" 00:00:00"));
    }

    void scriptsLoadAllOrNothing()
    {
        SuiteFixture suite;
        // The script mixes the forms the loader must split correctly: a comment line, a semicolon
        // inside a string that does not end the statement, a lower-case table name, and a
        // statement ended by a line with just a slash.
        const int count = suite.admin().loadScript(QStringLiteral(
            "-- control points\n"
            "INSERT INTO KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE (PONTO_CONTROLE, DESCRICAO, ORDEM) VALUES ('DIF', 'Inspeção; final', 4);\n"
            "INSERT INTO korva_pec.lote_abate (ID_LOTE_ABATE, SEQUENCIA, DATA) VALUES (1, 7, TO_DATE('14/12/2026','DD/MM/YYYY'))\n"
            "/\n"
            "COMMIT;\n"));
        // The two INSERTs are counted; the comment, the slash and COMMIT are not.
        QCOMPARE(count, 2);
        auto session = logon(suite);
        QCOMPARE(single(*session, QStringLiteral("SELECT DESCRICAO FROM KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE")), QVariant(QStringLiteral("Inspeção; final")));
        // A QDateTime bound at midnight has to equal what TO_DATE stored during the load, so both
        // must be written in the same form.
        QCOMPARE(single(*session, QStringLiteral("SELECT ID_LOTE_ABATE FROM KORVA_PEC.LOTE_ABATE WHERE DATA = :d"),
                        {{QStringLiteral("d"), QDateTime(QDate(2026, 12, 14), QTime(0, 0))}}),
                 QVariant(qint64(1)));

        const QString error = errorText([&] {
            suite.admin().loadScript(QStringLiteral("INSERT INTO KORVA_PEC.PARAMETROS (CODIGO_EMPRESA) VALUES (5);\n\n"
                                                    "INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, DATA) VALUES (2, '14/12/2026');\n"));
        });
        QVERIFY2(error.startsWith(QLatin1String("linha 3: ")) && error.contains(QLatin1String("nada foi carregado")), qPrintable(error));
        QCOMPARE(single(*session, QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.PARAMETROS")), QVariant(qint64(0)));
    }
};

// Starts the tests without a GUI application, so no display is needed. The .moc include after it
// is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSuiteDb)
#include "tst_suitedb.moc"
