/*
 * Checks the script loader of the suite database, which takes a whole script or nothing. Tests
 * feed it text through suite.load, or raw bytes through loadBytes where the encoding matters, then
 * compare the error text and the stored rows. Refusals are checked on two levels: the message,
 * usually with the line of the script, and the database, which must be as it was before the load.
 * Successful loads are read back with typeof, or through an ordinary user's session, because a
 * value of the wrong type or encoding could otherwise go unnoticed.
 */
#include "support/error_text.h"
#include "suitedb/session.h"
#include "support/suite_fixture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QtTest>

namespace {

// Hashes the entire file, so even a change that leaves the rows alike shows up.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Hands the bytes over as they are; going through QString would settle the encoding before the
// loader could see it. The copy is needed because QBuffer works on a non-const array.
int loadBytes(SuiteFixture &suite, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return suite.admin().loadScript(buffer);
}

// Every row of every table of the file, as a reader would find it.
QStringList dump(SuiteFixture &suite)
{
    // Lines start with the table's name, so equal rows in different tables stay distinct. Sorting
    // the tables keeps two dumps comparable. The names are quoted because some contain a $.
    QStringList rows;
    const database::ResultSet tables = suite.admin().execute(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    for (const QVariantList &table : tables.rows) {
        const QString name = table[0].toString();
        for (const QVariantList &row : suite.admin().execute(QStringLiteral("SELECT * FROM \"%1\"").arg(name)).rows) {
            QStringList values{name};
            for (const QVariant &value : row)
                values << value.toString();
            rows << values.join(u'|');
        }
    }
    return rows;
}

// The engine's own count of pages times the page size, such as 50 pages of 4096 bytes for 204800.
// It includes pages still in the write-ahead log, which the size of the main file would miss.
qint64 committedBytes(SuiteFixture &suite)
{
    const auto pragma = [&](const char *name) { return suite.admin().execute(QStringLiteral("PRAGMA %1").arg(QLatin1String(name))).rows[0][0].toLongLong(); };
    return pragma("page_count") * pragma("page_size");
}

// Logs on as the ordinary user instead of using admin(), so the text comes back the way an
// application would see it. The role is enabled before the SELECT, since it gives access to the
// table. No row gives a null string.
QString readCity(const SuiteFixture &suite)
{
    auto session = suitedb::Session::logon(suite.path(), QLatin1String(SuiteFixture::kUser), QLatin1String(SuiteFixture::kPassword));
    session->execute(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY %1").arg(QLatin1String(SuiteFixture::kRolePassword)), {});
    const database::ResultSet result = session->execute(QStringLiteral("SELECT CIDADE FROM KORVA_FIS.EMPRESA"), {});
    return result.rows.isEmpty() ? QString() : result.rows[0][0].toString();
}

}

class TestDataLoad : public QObject {
    Q_OBJECT

private slots:
    // Each refused statement stands between a good row and a failing one: had it run, the
    // good row would stay, or the failure would not undo it.
    void onlyDataStatementsLoad_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("END") << "END";
        QTest::newRow("ROLLBACK") << "ROLLBACK";
        QTest::newRow("COMMIT TRANSACTION") << "COMMIT TRANSACTION";
        QTest::newRow("BEGIN") << "BEGIN TRANSACTION";
        QTest::newRow("SAVEPOINT") << "SAVEPOINT s";
        QTest::newRow("table turned into a view")
            << "DROP TABLE KORVA_PEC.PARAMETROS";
        QTest::newRow("CREATE VIEW") << "CREATE VIEW V AS SELECT 1 X";
        // The whole trigger stands on one line, so the expected line number holds wherever its
        // inner semicolon is taken to end a statement.
        QTest::newRow("trigger") << "CREATE TRIGGER T AFTER INSERT ON KORVA_PEC$PARAMETROS BEGIN DELETE FROM KORVA_PEC$PARAMETROS; END";
        QTest::newRow("PRAGMA") << "PRAGMA journal_mode = OFF";
        QTest::newRow("ATTACH") << "ATTACH DATABASE '/tmp/other.db' AS other";
        QTest::newRow("VACUUM INTO") << "VACUUM INTO '/tmp/copy-of-the-suite.db'";
        // An INSERT by form, but into a security table: the kind of statement is not enough, the
        // table counts too.
        QTest::newRow("more companies") << "INSERT INTO \"KORVA$SEC_USUARIO_EMPRESA\" (USUARIO, CODIGO_EMPRESA) VALUES ('INSPETOR', 99)";
        QTest::newRow("hash settings") << "UPDATE \"KORVA$SEC_CONFIGURACAO\" SET VALOR = 'x'";
        // Here the target is allowed and the source is not, so the tables a statement reads are
        // checked as well.
        QTest::newRow("hashes read into data")
            << "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, CIDADE) SELECT 9, SENHA FROM \"KORVA$SEC_USUARIO\"";
        QTest::newRow("engine's schema") << "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, CIDADE) SELECT 9, sql FROM sqlite_master";
        QTest::newRow("plain query") << "SELECT * FROM KORVA_PEC.PARAMETROS";
    }
    void onlyDataStatementsLoad()
    {
        QFETCH(QString, statement);
        SuiteFixture suite;
        // Taken before the load; an equal hash afterwards means that not one byte of the file was
        // rewritten.
        const QByteArray before = fileHash(suite.path());
        const QString error = errorText([&] {
            suite.load(QStringLiteral("INSERT INTO KORVA_PEC.PARAMETROS (CODIGO_EMPRESA) VALUES (1);\n%1;\n"
                                      "INSERT INTO KORVA_PEC.PARAMETROS (CODIGO_EMPRESA) VALUES (NULL);\n")
                           .arg(statement));
        });
        QCOMPARE(error, QStringLiteral("linha 2: uma carga só inclui, altera e exclui linhas das tabelas da suíte (nada foi carregado)"));
        QCOMPARE(fileHash(suite.path()), before);
        // A VACUUM INTO that ran would leave the suite's own file unchanged, so its output is
        // looked for separately.
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/copy-of-the-suite.db")));
    }

    void engineTextsBecomeServerTexts_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("date as text") << "INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, DATA) VALUES (1, '14/12/2026')"
                                      << "ORA-02290: restrição de verificação violada: DATA recebe uma data, escrita TO_DATE('14/12/2026', 'DD/MM/YYYY')";
        QTest::newRow("missing key") << "INSERT INTO KORVA_PEC.PARAMETROS (DATA_EMISSAO_RELATORIO) VALUES (1)"
                                     << "ORA-01400: não é possível inserir NULL em (KORVA_PEC.PARAMETROS.CODIGO_EMPRESA)";
        QTest::newRow("duplicate key") << "INSERT INTO KORVA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA) "
                                          "SELECT 1, 1 FROM DUAL UNION ALL SELECT 1, 1 FROM DUAL"
                                       << "ORA-00001: restrição exclusiva (KORVA_PCP.LINHA_PRODUCAO.ID_LINHA_PRODUCAO) violada";
        // The first value is the largest signed 64-bit integer; adding 1 makes SUM overflow.
        QTest::newRow("integer overflow")
            << "INSERT INTO KORVA_PEC.PARAMETROS (CODIGO_EMPRESA) SELECT SUM(V) FROM (SELECT 9223372036854775807 V FROM DUAL "
               "UNION ALL SELECT 1 FROM DUAL)"
            << "ORA-01426: overflow numérico";
    }
    void engineTextsBecomeServerTexts()
    {
        QFETCH(QString, statement);
        QFETCH(QString, expected);
        SuiteFixture suite;
        QCOMPARE(errorText([&] { suite.load(statement + u';'); }), QStringLiteral("linha 1: %1 (nada foi carregado)").arg(expected));
    }

    void scriptsAreUtf8OrWindows1252_data()
    {
        QTest::addColumn<QByteArray>("city");
        // Both rows must read back as the same text. In the second, 0x80 is the euro sign in
        // Windows-1252 but a control character in Latin-1, so it tells those two apart. The
        // literal is broken after \xED because the f of "fico" would otherwise be read as another
        // hexadecimal digit.
        QTest::newRow("UTF-8") << QStringLiteral("Frigorífico São João €").toUtf8();
        QTest::newRow("Windows-1252") << QByteArray("Frigor\xED" "fico S\xE3" "o Jo\xE3" "o \x80");
    }
    void scriptsAreUtf8OrWindows1252()
    {
        QFETCH(QByteArray, city);
        SuiteFixture suite;
        // The result is 1: neither the comment nor COMMIT counts as a loaded statement.
        QCOMPARE(loadBytes(suite, "-- empresa\nINSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, CIDADE) VALUES (1, '" + city + "');\nCOMMIT;\n"), 1);
        QCOMPARE(readCity(suite), QStringLiteral("Frigorífico São João €"));
    }

    // A good first row and a script that the server would refuse further on: the refusal
    // names the line and the reader finds the file as it was, no larger.
    void theServersRulesRefuseTheWholeScript_data()
    {
        // The test puts one good line before rest, so line n of rest is reported as line n + 1.
        QTest::addColumn<QByteArray>("rest");
        QTest::addColumn<QString>("expected");
        const QByteArray lot = "INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, SEQUENCIA) VALUES ";
        // "Carcaça-ME" has 10 characters but 11 bytes in UTF-8. It must pass and "Carcaça-MEX"
        // must not, which shows that the limit counts characters.
        QTest::newRow("11 characters in VARCHAR2(10)")
            << QByteArray("INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA) VALUES (2, 'Carcaça-ME');\n"
                          "INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA) VALUES (3, 'Carcaça-MEX');")
            << "linha 3: ORA-12899: valor muito grande para a coluna \"KORVA_PEC\".\"DESTINO_ABATE\".\"SIGLA\" (real: 11, máximo: 10)";
        // Changes the row with key 1 that the test loads beforehand; without it the UPDATE would
        // touch nothing and succeed.
        QTest::newRow("lengthened by an UPDATE")
            << QByteArray("UPDATE KORVA_PEC.DESTINO_ABATE SET DESCRICAO = LPAD('x', 61, 'y') WHERE ID_DESTINO_ABATE = 1;")
            << "linha 2: ORA-12899: valor muito grande para a coluna \"KORVA_PEC\".\"DESTINO_ABATE\".\"DESCRICAO\" (real: 61, máximo: 60)";
        // 9999.4 rounds to 9999 and fits, so the error belongs to the second line.
        QTest::newRow("5 digits in NUMBER(4)")
            << lot + "(1, 9999.4);\n" + lot + "(2, 12345);"
            << "linha 3: ORA-01438: valor 12345 maior que a precisão especificada (4, 0) para a coluna \"KORVA_PEC\".\"LOTE_ABATE\".\"SEQUENCIA\"";
        // Precision is checked after rounding: 9999.5 becomes 10000, five digits. The message
        // still quotes the value as written.
        QTest::newRow("rounded up to 5 digits") << lot + "(1, 9999.5);"
            << "linha 2: ORA-01438: valor 9999.5 maior que a precisão especificada (4, 0) para a coluna \"KORVA_PEC\".\"LOTE_ABATE\".\"SEQUENCIA\"";
        QTest::newRow("text in NUMBER") << lot + "(1, 'sete');"
            << "linha 2: ORA-01722: número inválido para a coluna \"KORVA_PEC\".\"LOTE_ABATE\".\"SEQUENCIA\"";
        QTest::newRow("NULL in NOT NULL") << QByteArray("INSERT INTO KORVA_PEC.PARAMETROS (DATA_EMISSAO_RELATORIO) VALUES (1);")
            << "linha 2: ORA-01400: não é possível inserir NULL em (KORVA_PEC.PARAMETROS.CODIGO_EMPRESA)";
        // These expressions yield empty text, which the server treats as NULL. Unlike the literal
        // NULL above, the error starts at ORA- without a line number.
        for (const char *empty : {"RTRIM(' ')", "TRIM('   ')", "SUBSTR('abc', 5)"})
            QTest::newRow(qPrintable(QStringLiteral("empty %1 in NOT NULL").arg(QLatin1String(empty))))
                << "INSERT INTO KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE (PONTO_CONTROLE) SELECT " + QByteArray(empty) + " FROM DUAL;"
                << "ORA-01400: não é possível inserir NULL em (KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE.PONTO_CONTROLE)";
        // 1.4 rounds to 1, the key of the row before it, so uniqueness has to hold for the rounded
        // values. This error carries no line number either.
        QTest::newRow("rounded onto another row's key")
            << QByteArray("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE) VALUES (1);\n"
                          "INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE) VALUES (1.4);")
            << "ORA-00001: restrição exclusiva (KORVA_PEC.LOTE_ABATE.ID_LOTE_ABATE) violada";
        // The recursion has no end condition and would run on, so it must be refused before it
        // executes. The line given is where the statement starts, not that of the WITH.
        QTest::newRow("recursive query")
            << QByteArray("INSERT INTO KORVA_PEC.PARAMETROS (CODIGO_EMPRESA)\n  WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL "
                          "SELECT X + 1 FROM N) SELECT X FROM N;")
            << "linha 2: uma carga não executa consultas recursivas (WITH RECURSIVE)";
        QTest::newRow("UTF-8, then a Windows-1252 byte")
            << QByteArray("-- São João\n\n-- S\xE3o Jo\xE3o\n")
            << "linha 4: o script mistura UTF-8 e Windows-1252 (o primeiro byte que não é UTF-8 está nesta linha); "
               "grave-o todo numa só codificação";
        // In this order the first invalid byte comes early, and the valid UTF-8 after it is what
        // proves the mixture.
        QTest::newRow("Windows-1252, then UTF-8")
            << QByteArray("-- S\xE3o Jo\xE3o\n-- São João\n")
            << "linha 2: o script mistura UTF-8 e Windows-1252 (o primeiro byte que não é UTF-8 está nesta linha); "
               "grave-o todo numa só codificação";
        const QString wide = QStringLiteral("INSERT INTO KORVA_PEC.PARAMETROS (CODIGO_EMPRESA) VALUES (2);\n");
        QTest::newRow("UTF-16 with its byte-order mark")
            << "\xFF\xFE" + QByteArray(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2)
            << "linha 2: o script tem bytes nulos: está gravado em UTF-16";
        // 1 << 20 is 1048576 characters. The quoted text is expected to keep at least 160 of them,
        // while the test's limit of 260 stops the message from growing with the script.
        QTest::newRow("a megabyte of syntax error")
            << "INSERT INTO KORVA_PEC.PARAMETROS (CODIGO_EMPRESA) VALUES (2 " + QByteArray(1 << 20, 'x') + ");"
            << "linha 2: near \"" + QString(160, u'x');
    }
    void theServersRulesRefuseTheWholeScript()
    {
        QFETCH(QByteArray, rest);
        QFETCH(QString, expected);
        SuiteFixture suite;
        // Gives the UPDATE case its row and puts known content into the dump.
        suite.load(QStringLiteral("INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA) VALUES (1, 'ME');"));
        const QStringList before = dump(suite);
        const qint64 sizeBefore = committedBytes(suite);
        const QString error = errorText([&] {
            loadBytes(suite, "INSERT INTO KORVA_PEC.PARAMETROS (CODIGO_EMPRESA) VALUES (1);\n" + rest);
        });
        // Compares the beginning only, since the text after it differs by case; the closing words
        // are checked separately.
        QVERIFY2(error.startsWith(expected), qPrintable(error));
        QVERIFY2(error.size() < 260, qPrintable(error.left(300)));
        QVERIFY(error.endsWith(QStringLiteral(" (nada foi carregado)")));
        QCOMPARE(dump(suite), before);
        // With the log empty, the main file must be exactly as long as the page count said before
        // the load. QFileInfo reports 0 for a missing file, so a log that was removed passes too.
        QCOMPARE(QFileInfo(suite.path()).size(), sizeBefore);
        QCOMPARE(QFileInfo(suite.path() + "-wal").size(), 0);
    }

    // The column has no decimals, so values are rounded on the way in, with halves going away from
    // zero: -7.5 becomes -8 and 2.5 becomes 3. Computed and updated values follow the same rule;
    // 3.8 * 2 is 7.6 and is stored as 8.
    void numbersAreStoredRoundedToTheirScale_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QVariantList>("stored"); // SEQUENCIA's type and value
        const QString lot = QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, SEQUENCIA) ");
        QTest::newRow("7.6 is lot 8") << lot + "VALUES (1, 7.6);" << QVariantList{"integer", 8};
        QTest::newRow("7.4 is lot 7") << lot + "VALUES (1, 7.4);" << QVariantList{"integer", 7};
        QTest::newRow("a half goes away from zero") << lot + "VALUES (1, -7.5);" << QVariantList{"integer", -8};
        QTest::newRow("a computed value") << lot + "SELECT 1, 3.8 * 2 FROM DUAL;" << QVariantList{"integer", 8};
        QTest::newRow("an updated value") << lot + "VALUES (1, 7);\nUPDATE KORVA_PEC.LOTE_ABATE SET SEQUENCIA = 2.5;"
                                          << QVariantList{"integer", 3};
    }
    void numbersAreStoredRoundedToTheirScale()
    {
        QFETCH(QString, script);
        QFETCH(QVariantList, stored);
        SuiteFixture suite;
        suite.load(script);
        const database::ResultSet rows = suite.admin().execute(QStringLiteral("SELECT typeof(SEQUENCIA), SEQUENCIA FROM KORVA_PEC.LOTE_ABATE"));
        QCOMPARE(rows.rows.size(), 1);
        // Checks the storage type too, because a real 8.0 would pass the integer comparison below.
        QCOMPARE(rows.rows[0][0].toString(), stored[0].toString());
        QCOMPARE(rows.rows[0][1].toLongLong(), stored[1].toLongLong());
    }

    // A load binds the literals of INSERT ... VALUES into a statement prepared once; the
    // same literal run by the engine must store the same value of the same type.
    void boundLiteralsStoreWhatTheEngineStores_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("literal");
        const QString sigla = QStringLiteral("SIGLA"), prioridade = QStringLiteral("PRIORIDADE"), data = QStringLiteral("DESCRICAO");
        QTest::newRow("doubled quote") << sigla << "'it''s'";
        QTest::newRow("empty text") << sigla << "''";
        QTest::newRow("NULL") << sigla << "null";
        QTest::newRow("accented") << sigla << "'Ação'";
        // The digits as written and the text of the number can differ, 7.50 against 7.5, so both
        // ways must settle on the same one.
        QTest::newRow("number into text") << sigla << "7.50";
        QTest::newRow("negative") << prioridade << "-12";
        QTest::newRow("plus sign") << prioridade << "+7";
        QTest::newRow("decimal") << prioridade << "1.50";
        QTest::newRow("integral decimal") << prioridade << "3.0";
        QTest::newRow("text into number") << prioridade << "'12'";
        // data holds the column name DESCRICAO, so this puts a date into a text column.
        QTest::newRow("date") << data << "TO_DATE('14/12/2026 08:30:05', 'DD/MM/YYYY HH24:MI:SS')";
    }
    void boundLiteralsStoreWhatTheEngineStores()
    {
        QFETCH(QString, column);
        QFETCH(QString, literal);
        SuiteFixture suite;
        // Row 1 uses VALUES and takes the bound path; row 2 puts the same literal in a SELECT,
        // which the engine evaluates. Passing both arguments to one arg call keeps a literal from
        // being searched for placeholders.
        suite.load(QStringLiteral("INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, %1) VALUES (1, %2);\n"
                                  "INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, %1) SELECT 2, %2 FROM DUAL;")
                       .arg(column, literal));
        const database::ResultSet rows = suite.admin().execute(
            QStringLiteral("SELECT typeof(%1), %1 FROM KORVA_PEC.DESTINO_ABATE ORDER BY ID_DESTINO_ABATE").arg(column));
        QCOMPARE(rows.rows.size(), 2);
        // Compares type and value together, so '12' and 12 would not count as equal.
        QCOMPARE(rows.rows[0], rows.rows[1]);
    }

    void scriptsSplitAtSemicolonsAndSlashLines()
    {
        SuiteFixture suite;
        // The first statement ends at a line holding just a slash, and the semicolon and comment
        // marks inside its quotes are data. The second has semicolons in both kinds of comment and
        // a slash that divides, none of which may split it. The closing commit, in lower case and
        // with WORK, is accepted but not counted, so the total is 2.
        const int count = loadBytes(suite, "INSERT INTO KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE (PONTO_CONTROLE, DESCRICAO)\n"
                                           "  VALUES ('A', 'x; -- /* not a comment */')\n/\n"
                                           "/* a comment; */ INSERT INTO KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE -- also; a comment\n"
                                           "  (PONTO_CONTROLE, ORDEM) VALUES ('B', 4 / 2);\n"
                                           "commit work;");
        QCOMPARE(count, 2);
    }
};

QTEST_GUILESS_MAIN(TestDataLoad)
#include "tst_data_load.moc"
