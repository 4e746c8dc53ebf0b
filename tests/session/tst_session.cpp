/*
 * Checks the session module against a suite database built for the test at hand: what opening a
 * connection sets up, how result columns are typed, how the daily log is written, and how the
 * company logo and the server clock are read. init creates a SuiteFixture and a TGlobal_Library; a
 * test then fills the parameters of DBXConnection, opens it and asks the database itself what took
 * effect. Rows that a connection should find are inserted through suite->admin() before it opens.
 * The role password travels in a process-wide environment variable, so cleanup has to restore it
 * between tests.
 */
#include "base/error.h"
#include "session/global_library.h"
#include "dataaccess/query.h"
#include "session/shared_lookups.h"
#include "support/error_text.h"
#include "support/suite_fixture.h"

#include <QtTest>
#include <memory>

using namespace dataaccess;

namespace {

// Serves twice in logoCases: as the content stored in the row and, decoded again, as the picture
// the returned logo must equal.
QByteArray bitmap()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(10, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Lays out 8 bytes, little-endian: the 16-bit values 1 and 0x0100, then the 32-bit size of what
// follows. A size of 90 gives 01 00 00 01 5A 00 00 00.
QByteArray graphicHeader(quint32 size)
{
    QByteArray header(8, '\0');
    qToLittleEndian<quint16>(1, header.data());
    qToLittleEndian<quint16>(0x0100, header.data() + 2);
    qToLittleEndian<quint32>(size, header.data() + 4);
    return header;
}

// A well-formed picture in another format, so a null logo for it comes from the format and not
// from damaged bytes.
QByteArray png()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}


}

// QtTest runs init and cleanup around each data row, not just around each test function, so rows
// cannot see each other's tables, log files or session state.
class TestSession : public QObject {
    Q_OBJECT

    std::unique_ptr<SuiteFixture> suite;
    // Declared after suite so that implicit destruction also ends the connection before the suite
    // whose path it uses.
    std::unique_ptr<TGlobal_Library> module;

    void connectAs(const QString &company)
    {
        configure(company);
        module->DBXConnection.Open();
    }

    // Leaves the connection closed, which lets a test check that some other call opens it.
    void configure(const QString &company)
    {
        ConnectionParams &params = module->DBXConnection.Params();
        params.SetValue(QStringLiteral("Database"), suite->path());
        params.SetValue(QStringLiteral("User_Name"), QLatin1String(SuiteFixture::kUser));
        params.SetValue(QStringLiteral("Password"), QLatin1String(SuiteFixture::kPassword));
        // isNull and not isEmpty: a null company removes the parameter, while an empty one is
        // stored as empty text. The rows "absent" and "empty" depend on the difference.
        if (company.isNull())
            params.Remove(QStringLiteral("DEFAULT COMPANY"));
        else
            params.SetValue(QStringLiteral("DEFAULT COMPANY"), company);
    }

    // Reads the company from the database session and not from the module, so it shows what the
    // set-up really did there. An invalid QVariant stands for a session in which no company was
    // selected. On a closed connection the query opens it first, set-up included.
    QVariant workingCompany()
    {
        Query query(&module->DBXConnection);
        query.SetSQL(QStringLiteral("SELECT KORVA.PKG_KORVA.GET_EMPRESA AS C FROM DUAL"));
        query.Open();
        return query.FieldByName(QStringLiteral("C")).Value();
    }

private slots:
    void init()
    {
        // Makes the comma the decimal separator for default-locale conversions, which the "12,5"
        // row needs. It is set before the module exists, so nothing in the module can have picked
        // up another locale.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        suite = std::make_unique<SuiteFixture>(QList<double>{1, 2, 12, 12.5}); // 12.5: the decimal-comma row
        module = std::make_unique<TGlobal_Library>();
    }
    void cleanup()
    {
        // The module goes first because its connections point at the suite's file.
        module.reset();
        suite.reset();
        // Two tests replace or unset this variable. Cleanup also runs after a failed test, so the
        // next one can enable the role again.
        qputenv("KORVA_ROLE_PASSWORD", SuiteFixture::kRolePassword);
    }

    // A company that cannot be read as a finite number is expected to give 0 and not an error;
    // blanks around a number are ignored.
    void setUpSelectsTheDefaultCompany_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<double>("expected");
        QTest::newRow("12") << "12" << 12.0;
        // A null string, so configure removes the parameter; the next row's "" is empty but not
        // null and is stored.
        QTest::newRow("absent") << QString() << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("not a number") << "doze" << 0.0;
        QTest::newRow("blanks around") << " 12 " << 12.0;
        QTest::newRow("locale decimal comma") << "12,5" << 12.5;
        QTest::newRow("not a finite number") << "inf" << 0.0;
    }
    void setUpSelectsTheDefaultCompany()
    {
        QFETCH(QString, company);
        QFETCH(double, expected);
        connectAs(company);
        QCOMPARE(workingCompany(), QVariant(expected));
    }

    // Takes the session through companies 1, 2 and 12. The explicit SetEmpresa(2) matters: the
    // final 12 can then come neither from the first opening nor from the later call, but just from
    // a set-up that ran again with the new parameter.
    void everyOpeningRunsTheWholeSetUpAgain()
    {
        connectAs(QStringLiteral("1"));
        module->SetEmpresa(2);
        QCOMPARE(workingCompany(), QVariant(2.0));
        module->DBXConnection.Params().SetValue(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("12"));
        // Changing a parameter has closed the connection. Were it still open, the next query would
        // run in the old session and return 2.
        QVERIFY(!module->DBXConnection.Connected());
        QCOMPARE(workingCompany(), QVariant(12.0)); // the statement reopens, with the set-up
        Query lots(&module->DBXConnection);
        lots.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM KORVA_PEC.LOTE_ABATE"));
        lots.Open(); // the role is enabled again
        QCOMPARE(lots.FieldByName(QStringLiteral("N")).AsFloat(), 0.0);
    }

    // The opening reports the error yet leaves the connection open. That is what lets
    // workingCompany look into this same session: a closed one would reopen, and fail on the role
    // again.
    void aRejectedRoleSkipsTheLaterSteps()
    {
        qputenv("KORVA_ROLE_PASSWORD", "NOT_THE_ROLE_PASSWORD");
        QCOMPARE(errorText([&] { connectAs(QStringLiteral("1")); }),
                 QStringLiteral("ORA-01979: senha ausente ou inválida para a atribuição 'KORVA_USER'"));
        QVERIFY(module->DBXConnection.Connected());
        QCOMPARE(workingCompany(), QVariant()); // the company was never selected
    }

    // Three values hold a character that would end or split the SET ROLE statement they are
    // written into; the fourth case has no password at all. A null QByteArray picks the branch
    // that unsets the variable.
    void aRolePasswordThatCouldChangeTheStatementIsRefused_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("statement end") << QByteArray("abc; DROP");
        QTest::newRow("blank") << QByteArray("abc def");
        QTest::newRow("quote") << QByteArray("abc'--");
        QTest::newRow("unset") << QByteArray();
    }
    void aRolePasswordThatCouldChangeTheStatementIsRefused()
    {
        QFETCH(QByteArray, value);
        if (value.isEmpty())
            qunsetenv("KORVA_ROLE_PASSWORD");
        else
            qputenv("KORVA_ROLE_PASSWORD", value);
        const QString error = errorText([&] { connectAs(QStringLiteral("1")); });
        QVERIFY2(error.contains(QLatin1String("KORVA_ROLE_PASSWORD")), qPrintable(error));
        // The message has to name the variable without repeating its value. The unset case is let
        // through first because any string contains the empty string, which would make the second
        // half false.
        QVERIFY(value.isEmpty() || !error.contains(QString::fromLatin1(value)));
        QCOMPARE(workingCompany(), QVariant());
    }

    // Calls the before-connect handler directly, so the copying is seen without a second session
    // being opened.
    void theThreadConnectionCopiesTheMainParameters()
    {
        QVERIFY(!module->SQLconectionThreads.Connected());
        connectAs(QStringLiteral("2"));
        // A parameter that the main connection lacks. Its absence afterwards shows that the
        // handler replaces the whole set and does not merge into it.
        module->SQLconectionThreads.Params().SetValue(QStringLiteral("Placeholder"), QStringLiteral("x"));
        module->SQLconectionThreadsBeforeConnect(module->SQLconectionThreads);
        const ConnectionParams &copy = module->SQLconectionThreads.Params();
        QCOMPARE(copy.Value(QStringLiteral("Placeholder")), std::nullopt);
        QCOMPARE(copy.Value(QStringLiteral("Database")), suite->path());
        QCOMPARE(copy.Value(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("2"));
        // This test sets no EnableBCD, so the value has to come from the module's own set-up.
        QCOMPARE(copy.Value(QStringLiteral("EnableBCD")), QStringLiteral("False"));
        QVERIFY(!module->SQLconectionThreads.Connected());
    }

    // The declared precision and scale choose the type, not the stored value: N19 holds just 1 and
    // is still FmtBCD. An expression has no declared precision, so N3 + 0 becomes Double although
    // N3 alone is Int16.
    void resultColumnsFollowTheMapRules_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("expected");
        QTest::newRow("NUMBER(1)") << "N1" << int(DataType::SByte);
        QTest::newRow("NUMBER(3)") << "N3" << int(DataType::Int16);
        QTest::newRow("NUMBER(8)") << "N8" << int(DataType::Int32);
        QTest::newRow("NUMBER(10)") << "N10" << int(DataType::BCD);
        QTest::newRow("NUMBER(12,2)") << "N12_2" << int(DataType::BCD);
        QTest::newRow("NUMBER(19)") << "N19" << int(DataType::FmtBCD);
        QTest::newRow("NUMBER(20,2)") << "N20_2" << int(DataType::Double);
        QTest::newRow("NUMBER") << "N" << int(DataType::Double);
        QTest::newRow("DATE") << "D" << int(DataType::DateTimeStamp);
        QTest::newRow("VARCHAR2") << "V" << int(DataType::String);
        QTest::newRow("computed number") << "SUM_N3" << int(DataType::Double);
        QTest::newRow("computed date") << "AGORA" << int(DataType::DateTimeStamp);
    }
    void resultColumnsFollowTheMapRules()
    {
        QFETCH(QString, column);
        QFETCH(int, expected);
        // Created by the administrator before the connection opens, with one row whose values fit
        // their columns.
        suite->admin().execute(QStringLiteral(
            "CREATE TABLE TIPOS (N1 NUMBER(1), N3 NUMBER(3), N8 NUMBER(8), N10 NUMBER(10), N12_2 NUMBER(12,2), "
            "N19 NUMBER(19), N20_2 NUMBER(20,2), N NUMBER, D DATE, V VARCHAR2(10))"));
        suite->admin().execute(QStringLiteral("INSERT INTO TIPOS VALUES (1, 300, 70000, 1234567890, 12.25, 1, 20.5, 0.5, "
                                              "TO_DATE('14/12/2026','DD/MM/YYYY'), 'x')"));
        connectAs(QStringLiteral("1"));
        Query query(&module->DBXConnection);
        query.SetSQL(QStringLiteral("SELECT T.*, N3 + 0 AS SUM_N3, SYSDATE AS AGORA FROM TIPOS T"));
        query.Open();
        QCOMPARE(int(query.FieldByName(column).DataType()), expected);
        // Checked for each column row, so a mapping that keeps the type but damages the value also
        // fails. 12.25 is exact in binary, so passing through a decimal type loses nothing.
        QCOMPARE(query.FieldByName(QStringLiteral("N12_2")).AsFloat(), 12.25);
        QCOMPARE(query.FieldByName(QStringLiteral("D")).AsDateTime(), QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
    }

    // A message with FIM is written without the time stamp and is followed by an empty line,
    // unless it also holds INICIO, which leaves a single line end. The words count in upper case
    // only: "fim" is stamped like ordinary text.
    void saveLogWritesTheDailyFile_data()
    {
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain message") << "lote gravado" << "14/12/2026 08:05:09 - lote gravado\r\n";
        QTest::newRow("FIM") << "Processo FIM" << "Processo FIM\r\n\r\n";
        QTest::newRow("INICIO and FIM") << "INICIO ... FIM" << "INICIO ... FIM\r\n";
        QTest::newRow("fim in lower case") << "fim" << "14/12/2026 08:05:09 - fim\r\n";
    }
    void saveLogWritesTheDailyFile()
    {
        QFETCH(QString, msg);
        QFETCH(QString, expected);
        // The fixed clock makes both the stamp and the file name predictable: 14/12/2026 becomes
        // 261214, year first. The empty second argument to SaveLog selects the Notificacoes_
        // prefix.
        module->LogBaseFolder = suite->folder();
        module->Now = [] { return QDateTime(QDate(2026, 12, 14), QTime(8, 5, 9)); };
        module->SaveLog(msg, QString());
        QFile file(suite->folder() + QStringLiteral("/LogPDV/Notificacoes_261214.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), expected);
    }

    void saveLogAppendsPerDayAndName()
    {
        // Neither of these folders exists yet, so the first SaveLog has to create the whole path.
        module->LogBaseFolder = suite->folder() + QStringLiteral("/deeper/still");
        QDateTime now(QDate(2026, 12, 14), QTime(23, 59, 59));
        // Captures now by reference, so moving the variable moves the module's clock: 23:59:59
        // plus 2 seconds is 00:00:01 of the 15th, which starts a second file.
        module->Now = [&] { return now; };
        module->SaveLog(QStringLiteral("um"), QStringLiteral("Balanca"));
        module->SaveLog(QStringLiteral("dois"), QStringLiteral("Balanca"));
        now = now.addSecs(2);
        module->SaveLog(QStringLiteral("tres"), QStringLiteral("Balanca"));
        const QString folder = module->LogBaseFolder + QStringLiteral("/LogPDV/");
        QFile first(folder + QStringLiteral("Balanca261214.txt")), second(folder + QStringLiteral("Balanca261215.txt"));
        QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
        // Two line ends show that the second call appended to the file and did not overwrite it.
        QCOMPARE(first.readAll().count("\r\n"), 2);
        QVERIFY(second.readAll().endsWith("00:00:01 - tres\r\n"));

        QFile blocker(suite->folder() + QStringLiteral("/file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        module->LogBaseFolder = blocker.fileName();
        module->SaveLog(QStringLiteral("ignored"), QString()); // no folder can be made under a file: nothing happens
    }

    // Content is accepted as a bare bitmap or as one behind a graphicHeader whose size equals the
    // bytes that follow. The other rows each break one condition and expect a null image, not an
    // error.
    void logoCases_data()
    {
        QTest::addColumn<QVariant>("content");
        QTest::addColumn<bool>("rowExists");
        QTest::addColumn<bool>("expectPicture");
        const QByteArray bmp = bitmap();
        QTest::newRow("NULL") << QVariant() << true << false;
        QTest::newRow("no company row") << QVariant(bmp) << false << false;
        QTest::newRow("PNG") << QVariant(png()) << true << false;
        QTest::newRow("bare bitmap") << QVariant(bmp) << true << true;
        QTest::newRow("bitmap behind the header") << QVariant(graphicHeader(bmp.size()) + bmp) << true << true;
        QTest::newRow("header whose size does not match") << QVariant(graphicHeader(bmp.size() + 1) + bmp) << true << false;
        QTest::newRow("truncated bitmap") << QVariant(bmp.left(20)) << true << false;
        QTest::newRow("bitmap with its last row cut short") << QVariant(bmp.left(bmp.size() - 1)) << true << false;
        QByteArray oddHeader = bmp;
        // Byte 14 follows the 14-byte file header and is the low byte of the information header's
        // own size, usually 40.
        oddHeader[14] = 3; // an information header of 3 bytes: no kind of bitmap has one
        QTest::newRow("bitmap with an unknown header") << QVariant(oddHeader) << true << false;
    }
    void logoCases()
    {
        QFETCH(QVariant, content);
        QFETCH(bool, rowExists);
        QFETCH(bool, expectPicture);
        if (rowExists)
            suite->admin().execute(QStringLiteral("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, LOGOTIPO) VALUES (1, :l)"),
                                   {{QStringLiteral("l"), content}});
        connectAs(QStringLiteral("1"));
        const QImage logo = GetLogotipoEmpresa(module->DBXConnection, 1);
        QCOMPARE(!logo.isNull(), expectPicture);
        // QImage equality also compares pixel formats, and decoding may choose another one, so
        // both sides are converted first.
        if (expectPicture)
            QCOMPARE(logo.convertToFormat(QImage::Format_RGB32), QImage::fromData(bitmap(), "BMP").convertToFormat(QImage::Format_RGB32));
    }

    // The second row's logo is NULL, so code that kept the last row would return a null image.
    void theFirstOfTwoCompanyRowsGivesTheLogo()
    {
        suite->admin().execute(QStringLiteral("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, LOGOTIPO) VALUES (1, :l)"),
                               {{QStringLiteral("l"), bitmap()}});
        suite->admin().execute(QStringLiteral("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, LOGOTIPO) VALUES (1, NULL)"));
        connectAs(QStringLiteral("1"));
        QVERIFY(!GetLogotipoEmpresa(module->DBXConnection, 1).isNull());
    }

    void theServerClockIncludesItsOffset()
    {
        // The server runs 10801 seconds behind. The odd second keeps the difference from passing
        // for a whole-hour time zone shift, and the check below allows 2 seconds for the calls
        // themselves.
        suite->admin().setClockOffset(-3 * 3600 - 1);
        configure(QStringLiteral("1"));
        const QDateTime server = GetDataHoraServidor(module->DBXConnection); // opens the connection itself
        QVERIFY(module->DBXConnection.Connected());
        QVERIFY(qAbs(server.secsTo(QDateTime::currentDateTime()) - (3 * 3600 + 1)) <= 2);
    }

    // The same failure surfaces in two ways: the logo reader swallows it and returns a null image,
    // while the clock reader lets the error through.
    void anUnreachableDatabase()
    {
        module->DBXConnection.Params().SetValue(QStringLiteral("Database"), suite->folder() + QStringLiteral("/gone.db"));
        QVERIFY(GetLogotipoEmpresa(module->DBXConnection, 1).isNull());
        QVERIFY(errorText([this] { GetDataHoraServidor(module->DBXConnection); }).contains(QStringLiteral("não é um arquivo de banco da suíte")));
    }
};

// QImage works without a GUI application, so the tests also run where there is no display.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
