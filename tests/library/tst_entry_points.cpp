/*
 * Calls the library's exported functions in process, as a host would, and checks their return
 * codes, the LibLastError text, the connection's parameters and the company the database session
 * reports. The tests hand DBSyncXE a text block naming server, user, password and company, then
 * look at the outcome through Global_Library. The slots share that one library session and run in
 * declaration order, so each starts from the login the one before it left. The slot that calls
 * LibExit has to stay last, since DBSyncXE fails afterwards.
 */
#include "library/entry_points.h"
#include "session/global_library.h"
#include "library/parameter_block.h"
#include "dataaccess/query.h"
#include "session/shared_lookups.h"
#include "support/suite_fixture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QtTest>
#include <cmath>

namespace {

// Gives std::nullopt for a parameter that is not set, which differs from one set to an empty text.
std::optional<QString> param(const QString &name) { return Global_Library->DBXConnection.Params().Value(name); }

// Asks the database session itself instead of reading the DEFAULT COMPANY parameter, because
// SetEmpresa can move the session away from what the block said. The answer is compared as a
// double; 0.0 means no company.
QVariant workingCompany()
{
    dataaccess::Query query(&Global_Library->DBXConnection);
    query.SetSQL(QStringLiteral("SELECT KORVA.PKG_KORVA.GET_EMPRESA AS C FROM DUAL"));
    query.Open();
    return query.FieldByName(QStringLiteral("C")).Value();
}

// BMP stores the colour without loss, so a logo read back from the database can be compared for
// its exact pixel.
QByteArray onePixelBitmap(const QColor &color)
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

}

using Opt = std::optional<QString>;
// QTest's data table stores its values by metatype, so the optional has to be one before it can
// serve as a column.
Q_DECLARE_METATYPE(Opt)

class TestEntryPoints : public QObject {
    Q_OBJECT

    SuiteFixture suite{{1, 2, 12}};
    // Both are taken at the end of initTestCase, after the fixture's inserts and users, so that
    // only later writes show. The digest catches changed bytes, the time a rewrite with the same
    // bytes.
    QByteArray digestAtStart;
    QDateTime modifiedAtStart;

private slots:
    void initTestCase()
    {
        // One pixel tells the logos apart: red for company 1, blue for company 2. Both texts go
        // into a single arg call, which fills %1 and %2 in one pass.
        suite.load(QStringLiteral("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, LOGOTIPO) VALUES (1, HEXTORAW('%1'));\n"
                                  "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, LOGOTIPO) VALUES (2, HEXTORAW('%2'));\n")
                       .arg(QLatin1String(onePixelBitmap(Qt::red).toHex()), QLatin1String(onePixelBitmap(Qt::blue).toHex())));
        // EURO has a password with a character outside Latin-1, for the Windows-1252 login. SO_UM
        // has rights to company 1 only, so company 2 can be refused to it.
        suite.admin().setUser(QStringLiteral("EURO"), QStringLiteral("Senha€1"), {1});
        suite.admin().setUser(QStringLiteral("SO_UM"), QStringLiteral("Senha_So_Um_1"), {1});
        digestAtStart = fileDigest(suite.path());
        modifiedAtStart = QFileInfo(suite.path()).lastModified();
    }

    // Each row gives the raw bytes and the four values expected from them. Opt() means the key was
    // not found, while Opt("") is a key with nothing after its equals sign.
    void parameterBlockRules_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<Opt>("server");
        QTest::addColumn<Opt>("user");
        QTest::addColumn<Opt>("password");
        QTest::addColumn<Opt>("company");
        QTest::newRow("empty") << QByteArray("") << Opt() << Opt() << Opt() << Opt();
        QTest::newRow("all keys, CR LF")
            << QByteArray("SERVER NAME=db\r\nUSER NAME=u\r\nPASSWORD=p\r\nDEFAULT COMPANY=1") << Opt("db") << Opt("u") << Opt("p") << Opt("1");
        QTest::newRow("CR alone and LF alone") << QByteArray("SERVER NAME=db\rUSER NAME=u\nPASSWORD=p") << Opt("db") << Opt("u") << Opt("p") << Opt();
        QTest::newRow("keys in lower case") << QByteArray("server name=db\nuser name=u") << Opt("db") << Opt("u") << Opt() << Opt();
        // The blank counts as part of the key, so "SERVER NAME " matches none of the known ones.
        QTest::newRow("blank before the equals sign") << QByteArray("SERVER NAME =db") << Opt() << Opt() << Opt() << Opt();
        // Only the first equals sign separates key from value, so a password may contain more of
        // them.
        QTest::newRow("equals sign inside the value") << QByteArray("PASSWORD=a=b=") << Opt() << Opt() << Opt("a=b=") << Opt();
        QTest::newRow("first of two lines counts") << QByteArray("USER NAME=first\nUSER NAME=second") << Opt() << Opt("first") << Opt() << Opt();
        // Parsing trims nothing. Server, user and password lose their outer blanks later, in
        // DBSyncXE; the company never does.
        QTest::newRow("values kept as written") << QByteArray("DEFAULT COMPANY= 12 \nUSER NAME=\t u ") << Opt() << Opt("\t u ") << Opt() << Opt(" 12 ");
        QTest::newRow("lines without equals and other keys") << QByteArray("garbage\nOTHER=1\nPASSWORD=") << Opt() << Opt() << Opt("") << Opt();
        // E3 followed by o is not valid UTF-8, so the byte has to be read as a single-byte ã. The
        // UTF-8 row at the end expects the same name from C3 A3.
        QTest::newRow("Latin-1 accents") << QByteArray("USER NAME=Jo\xe3o") << Opt() << Opt(QStringLiteral("João")) << Opt() << Opt();
        const QByteArray longValue(1 << 20, 'x');
        QTest::newRow("a line of a megabyte") << "PASSWORD=" + longValue << Opt() << Opt() << Opt(QString::fromLatin1(longValue)) << Opt();
        QTest::newRow("no line ends") << QByteArray("USER NAME=u PASSWORD=p") << Opt() << Opt("u PASSWORD=p") << Opt() << Opt();
        // The explicit length of 43 keeps the bytes after the NUL in the array: 24 before it, the
        // NUL, a line feed and the 17 of the company line. The parser gets a bare pointer and
        // stops at the NUL, so no company is found.
        QTest::newRow("binary, cut at the first NUL")
            << QByteArray("USER NAME=\x01\xff\xfe\nPASSWORD=p\0\nDEFAULT COMPANY=1", 43)
            << Opt() << Opt(QStringLiteral("\u0001\u00ff\u00fe")) << Opt("p") << Opt();
        // 0x80, 0x8A and 0x9F are €, Š and Ÿ in Windows-1252, where Latin-1 has control
        // characters. 0x81 is unassigned there and comes through as U+0081.
        QTest::newRow("Windows-1252, 0x80 to 0x9F") << QByteArray("PASSWORD=\x80\x8a\x9f\x81") << Opt() << Opt() << Opt(QStringLiteral("€ŠŸ\u0081")) << Opt();
        QTest::newRow("UTF-8 accents") << QByteArray("USER NAME=Jo\xc3\xa3o") << Opt() << Opt(QStringLiteral("João")) << Opt() << Opt();
    }
    void parameterBlockRules()
    {
        QFETCH(QByteArray, block);
        QFETCH(Opt, server);
        QFETCH(Opt, user);
        QFETCH(Opt, password);
        QFETCH(Opt, company);
        const ConnectionSettings parsed = ParseParameterBlock(block.constData());
        QCOMPARE(parsed.server, server);
        QCOMPARE(parsed.user, user);
        QCOMPARE(parsed.password, password);
        QCOMPARE(parsed.defaultCompany, company);
    }

    // The good login first puts the parameters in place, so that their absence afterwards is the
    // work of the null block. With no server name left, the connection fails with ORA-12162.
    void aNullBlockRemovesEveryParameter()
    {
        QCOMPARE(DBSyncXE(nullptr, nullptr, suite.parameterBlock().constData()), 0);
        QVERIFY(DBSyncXE(nullptr, nullptr, nullptr) != 0);
        QCOMPARE(QString::fromUtf8(LibLastError()), QStringLiteral("ORA-12162: TNS:o nome do serviço de rede foi especificado incorretamente"));
        for (const char *name : {"Database", "User_Name", "Password", "DEFAULT COMPANY"})
            QCOMPARE(param(QLatin1String(name)), std::nullopt);
    }

    // The login succeeds only if the blanks around path, user and password are dropped. The
    // company keeps its blanks, and since " doze " is no number the session works in company 0
    // without an error.
    void valuesAreTrimmedAndTheCompanyKeptAsWritten()
    {
        const QByteArray block = QStringLiteral("SERVER NAME=  %1\t\r\nUSER NAME= inspetor \r\nPASSWORD=%2 \r\nDEFAULT COMPANY= doze ")
                                     .arg(suite.path(), QLatin1String(SuiteFixture::kPassword))
                                     .toUtf8();
        QCOMPARE(DBSyncXE(nullptr, nullptr, block.constData()), 0);
        QCOMPARE(QString::fromUtf8(LibLastError()), QString());
        QCOMPARE(param(QStringLiteral("Database")), suite.path());
        QCOMPARE(param(QStringLiteral("User_Name")), QStringLiteral("inspetor"));
        QCOMPARE(param(QStringLiteral("DEFAULT COMPANY")), QStringLiteral(" doze "));
        QCOMPARE(workingCompany(), QVariant(0.0));
    }

    // Number parsers may accept these texts as NaN or infinity; 1e999 lies beyond the largest
    // double, about 1.8e308. The login must still succeed.
    void aDefaultCompanyThatIsNoFiniteNumberIsCompanyZero_data()
    {
        QTest::addColumn<QString>("company");
        for (const char *text : {"NaN", "inf", "-Infinity", "1e999"})
            QTest::newRow(text) << QString::fromLatin1(text);
    }
    void aDefaultCompanyThatIsNoFiniteNumberIsCompanyZero()
    {
        QFETCH(QString, company);
        QCOMPARE(DBSyncXE(nullptr, nullptr, suite.parameterBlock(company).constData()), 0);
        QCOMPARE(workingCompany(), QVariant(0.0));
    }

    // The second block equals the first, yet the session returns from company 2 to 12: a block
    // that names a company is applied again even when nothing in it changed.
    void aBlockWithACompanyReopensTheSession()
    {
        QCOMPARE(DBSyncXE(nullptr, nullptr, suite.parameterBlock(QStringLiteral("12")).constData()), 0);
        QCOMPARE(SetEmpresa(2), 0);
        QCOMPARE(workingCompany(), QVariant(2.0));
        QCOMPARE(DBSyncXE(nullptr, nullptr, suite.parameterBlock(QStringLiteral("12")).constData()), 0);
        QCOMPARE(workingCompany(), QVariant(12.0));
    }

    // Without a company in the block, an identical second call must not log in again, or the
    // company chosen with SetEmpresa would fall back to 0.
    void aBlockThatChangesNothingLeavesTheSessionAlone()
    {
        const QByteArray block = QStringLiteral("SERVER NAME=%1\nUSER NAME=%2\nPASSWORD=%3")
                                     .arg(suite.path(), QLatin1String(SuiteFixture::kUser), QLatin1String(SuiteFixture::kPassword))
                                     .toUtf8();
        QCOMPARE(DBSyncXE(nullptr, nullptr, block.constData()), 0);
        QCOMPARE(SetEmpresa(2), 0);
        QCOMPARE(DBSyncXE(nullptr, nullptr, block.constData()), 0);
        QCOMPARE(workingCompany(), QVariant(2.0));
    }

    void failuresReachTheHostWithoutSecrets()
    {
        const QString wrong = QStringLiteral("Wrong_Secret_Value_42");
        QVERIFY(DBSyncXE(nullptr, nullptr, suite.parameterBlock(QStringLiteral("1"), wrong).constData()) != 0);
        const QString error = QString::fromUtf8(LibLastError());
        QCOMPARE(error, QStringLiteral("ORA-01017: nome de usuário/senha inválido; logon negado"));
        QCOMPARE(param(QStringLiteral("Password")), wrong); // applied before the failure, as the host gave it

        QCOMPARE(DBSyncXE(nullptr, nullptr, suite.parameterBlock().constData()), 0);
        // HUGE_VAL is infinity here, so the loop covers NaN and both infinities, which Oracle's
        // NUMBER cannot take as a company.
        for (double notANumber : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
            QVERIFY(SetEmpresa(notANumber) != 0);
            QCOMPARE(QString::fromUtf8(LibLastError()), QStringLiteral("ORA-01722: número inválido"));
        }
        // A call that succeeds also clears the text of the failure before it.
        QCOMPARE(SetEmpresa(1), 0);
        QCOMPARE(QString::fromUtf8(LibLastError()), QString());
    }

    void aWindows1252PasswordLogsIn()
    {
        // Built from bytes because toUtf8 would turn the € into three. The literal is split after
        // \x80 since "\x801" would be read as one longer hex escape.
        const QByteArray block = "SERVER NAME=" + suite.path().toLocal8Bit() + "\r\nUSER NAME=EURO\r\nPASSWORD=Senha\x80" "1\r\n";
        QCOMPARE(DBSyncXE(nullptr, nullptr, block.constData()), 0);
        QCOMPARE(QString::fromUtf8(LibLastError()), QString());
    }

    // The login itself is good, but enabling the role fails. The same block sent again must not
    // pass as unchanged, and once the environment holds the right password that same block
    // completes the set-up.
    void aFailedSetUpRunsAgainUntilItSucceeds()
    {
        const QByteArray block = QStringLiteral("SERVER NAME=%1\nUSER NAME=%2\nPASSWORD=%3")
                                     .arg(suite.path(), QLatin1String(SuiteFixture::kUser), QLatin1String(SuiteFixture::kPassword))
                                     .toUtf8();
        const QString wrongRole = QStringLiteral("ORA-01979: senha ausente ou inválida para a atribuição 'KORVA_USER'");
        qputenv("KORVA_ROLE_PASSWORD", "WRONG_ROLE_PASSWORD");
        QVERIFY(DBSyncXE(nullptr, nullptr, block.constData()) != 0);
        QCOMPARE(QString::fromUtf8(LibLastError()), wrongRole);
        QVERIFY(DBSyncXE(nullptr, nullptr, block.constData()) != 0); // changes nothing, and is still no success
        QCOMPARE(QString::fromUtf8(LibLastError()), wrongRole);
        qputenv("KORVA_ROLE_PASSWORD", SuiteFixture::kRolePassword);
        QCOMPARE(DBSyncXE(nullptr, nullptr, block.constData()), 0);
        QCOMPARE(workingCompany(), QVariant(0.0)); // the role is on: the contract answers
    }

    void aCompanyOutsideTheUsersRightsIsRefused()
    {
        // The block names a company, so each call logs in anew even though the user stays the
        // same.
        const auto blockFor = [&](const QString &company) {
            return QStringLiteral("SERVER NAME=%1\nUSER NAME=SO_UM\nPASSWORD=Senha_So_Um_1\nDEFAULT COMPANY=%2").arg(suite.path(), company).toUtf8();
        };
        const QString refused = QStringLiteral("ORA-20001: Usuário SO_UM sem permissão para a empresa 2");

        QCOMPARE(DBSyncXE(nullptr, nullptr, blockFor(QStringLiteral("1")).constData()), 0);
        // Red is company 1's logo. It is read again after the refusal to show that the session
        // still works in company 1.
        QCOMPARE(GetLogotipoEmpresa(Global_Library->DBXConnection, workingCompany().toDouble()).pixelColor(0, 0), QColor(Qt::red));
        QVERIFY(SetEmpresa(2) != 0);
        QCOMPARE(QString::fromUtf8(LibLastError()), refused);
        QCOMPARE(workingCompany(), QVariant(1.0));
        QCOMPARE(GetLogotipoEmpresa(Global_Library->DBXConnection, workingCompany().toDouble()).pixelColor(0, 0), QColor(Qt::red));

        // Here the refusal comes during the login, so unlike the failed SetEmpresa it leaves no
        // company whose logo could be read.
        QVERIFY(DBSyncXE(nullptr, nullptr, blockFor(QStringLiteral("2")).constData()) != 0);
        QCOMPARE(QString::fromUtf8(LibLastError()), refused);
        QVERIFY(GetLogotipoEmpresa(Global_Library->DBXConnection, workingCompany().toDouble()).isNull());
        QCOMPARE(SetEmpresa(0), 0); // no company stays allowed
    }

    // Last: it shuts the library down.
    void aWholeSessionWritesNothingAndShutsDownOnce()
    {
        QCOMPARE(DBSyncXE(nullptr, nullptr, suite.parameterBlock().constData()), 0);
        QCOMPARE(SetEmpresa(2), 0);
        GetLogotipoEmpresa(Global_Library->DBXConnection, 2);
        GetDataHoraServidor(Global_Library->DBXConnection);
        // The second LibExit finds nothing to release and still reports success, while a later
        // DBSyncXE is refused with a text that names LibExit.
        QCOMPARE(LibExit(), 0);
        QCOMPARE(Global_Library, nullptr);
        QCOMPARE(LibExit(), 0);
        QVERIFY(DBSyncXE(nullptr, nullptr, suite.parameterBlock().constData()) != 0);
        QVERIFY(QString::fromUtf8(LibLastError()).contains(QLatin1String("LibExit")));
        // Covers every slot since initTestCase, not just this session.
        QCOMPARE(fileDigest(suite.path()), digestAtStart);
        QCOMPARE(QFileInfo(suite.path()).lastModified(), modifiedAtStart);
    }
};

// A QCoreApplication is enough, since QImage needs no display.
QTEST_GUILESS_MAIN(TestEntryPoints)
#include "tst_entry_points.moc"
