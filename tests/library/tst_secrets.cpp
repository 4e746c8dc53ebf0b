/*
 * Drives the connect entry point, the report window and the R101 program down paths that must
 * fail, with two marker passwords planted on the way. Each failing path adds one text to a shared
 * list, while Qt's own messages collect in another. The search comes last: both lists and the
 * files under the suite folder are read for either marker. The role password travels by
 * environment variable, so a scoped object changes it for one block and the suite's value is back
 * before the next path.
 */
#include "library/entry_points.h"
#include "support/resumo_fixture.h"
#include "resumo_desclassificacoes/tf_rresumo_desclassificacoes_rastreabilidade.h"
#include "support/window_driver.h"

#include <QDateEdit>
#include <QDirIterator>
#include <QProcess>
#include <QtTest>

using F = ResumoFixture;

namespace {

// The two markers differ from each other and from ordinary text, so a match is hardly chance.
const QString kLoginSecret = QStringLiteral("Senha_Reconhecivel_4471");
const QString kRoleSecret = QStringLiteral("PAPEL_RECONHECIVEL_9137");

QStringList qtMessages;
// A message handler is a plain function pointer with no context argument, which is why the list
// lives at file level.
void keepQtMessage(QtMsgType, const QMessageLogContext &, const QString &text) { qtMessages << text; }

// As a reader of the bytes would find them, in UTF-8 or UTF-16.
bool holdsASecret(const QByteArray &bytes)
{
    for (const QString &secret : {kLoginSecret, kRoleSecret}) {
        // size() counts 16-bit units, so the 23 characters of kLoginSecret become 46 bytes in the
        // machine's own byte order.
        const QByteArray utf16(reinterpret_cast<const char *>(secret.utf16()), secret.size() * 2);
        if (bytes.contains(secret.toUtf8()) || bytes.contains(utf16))
            return true;
    }
    return false;
}

QStringList filesHoldingASecret(const QString &folder)
{
    QStringList found;
    // Without QDir::Hidden the walk would pass over dot files.
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && holdsASecret(file.readAll()))
            found << file.fileName();
    }
    return found;
}

// The role password the process hands every connect, for as long as it lives.
class RolePassword {
public:
    explicit RolePassword(const QString &value) { qputenv("KORVA_ROLE_PASSWORD", value.toUtf8()); }
    // Sets the suite's constant, not the value found on entry, so two of these objects must not be
    // nested.
    ~RolePassword() { qputenv("KORVA_ROLE_PASSWORD", SuiteFixture::kRolePassword); }
};

}

class TestSecrets : public QObject {
    Q_OBJECT

    QStringList outputs; // every text a failing path showed or printed

    void connect(const QByteArray &block)
    {
        // A connect that succeeds adds an empty text, which the final loop rejects; success here
        // therefore fails the test.
        if (DBSyncXE(nullptr, nullptr, block.constData()) != 0)
            outputs << QString::fromUtf8(LibLastError());
        else
            outputs << QString();
    }

    void r101(const F &f, const QStringList &args, const QString &loginPassword, const QString &rolePassword)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KORVA_ROLE_PASSWORD", rolePassword);
        env.insert("KORVA_PASSWORD", loginPassword);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(f.suite.folder());
        process.start(R101_BINARY, args);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        outputs << QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    }

private slots:
    void failingPathsNeverShowOrWriteASecret()
    {
        F f;
        f.lot(1, 1, F::UE, {2});
        Global_Library->LogBaseFolder = f.suite.folder();
        qInstallMessageHandler(keepQtMessage);
        const QString correctRolePassword = QLatin1String(SuiteFixture::kRolePassword);

        connect(f.suite.parameterBlock(QStringLiteral("1"), kLoginSecret));
        // The marker stands whole before the quote, so the search finds it wherever the password
        // is repeated.
        connect(f.suite.parameterBlock(QStringLiteral("1"), kLoginSecret + QStringLiteral("' OR '1'='1")));
        connect(QStringLiteral("SERVER NAME=%1/gone.db\nUSER NAME=INSPETOR\nPASSWORD=%2").arg(f.suite.folder(), kLoginSecret).toUtf8());
        {
            RolePassword wrong(kRoleSecret);
            connect(f.suite.parameterBlock());
        }
        {
            RolePassword notAllowed(kRoleSecret + QStringLiteral("' --"));
            connect(f.suite.parameterBlock());
        }

        // Connects with the right passwords, because the window is built on this connection; it is
        // closed again before the click below.
        QCOMPARE(DBSyncXE(nullptr, nullptr, f.suite.parameterBlock().constData()), 0);
        TF_RResumoDesclassificacoesRastreabilidade window(Global_Library->DBXConnection);
        window.show();
        window.cxDateEditDataAbate->setDate(F::kDay);
        {
            RolePassword wrong(kRoleSecret);
            Global_Library->DBXConnection.Close();
            QString shown;
            // Armed before the click, since a modal box would keep Click from returning.
            closeNextMessageBox(&shown);
            window.B_Visualiza->Click();
            outputs << shown;
        }

        const QStringList exportArgs{"export", "--database", f.suite.path(), "--user", "INSPETOR", "--date", "2026-12-14", "--csv", "r101.csv"};
        r101(f, exportArgs, kLoginSecret, correctRolePassword);
        r101(f, exportArgs, QLatin1String(SuiteFixture::kPassword), kRoleSecret);
        r101(f, {"open", "--database", f.suite.path(), "--user", "INSPETOR"}, kLoginSecret, correctRolePassword);
        // The default handler returns before the lists are examined, so qtMessages no longer grows
        // while it is read.
        qInstallMessageHandler(nullptr);

        for (const QString &output : outputs) {
            QVERIFY2(!output.isEmpty(), "every path above fails and says why");
            QVERIFY2(!holdsASecret(output.toUtf8()), qPrintable(output));
        }
        for (const QString &message : qtMessages)
            QVERIFY2(!holdsASecret(message.toUtf8()), qPrintable(message));
        QCOMPARE(filesHoldingASecret(f.suite.folder()), QStringList());
    }
};

QTEST_MAIN(TestSecrets)
#include "tst_secrets.moc"
