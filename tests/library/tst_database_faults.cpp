/*
 * Breaks the suite's database file, or makes its reads fail midway, and checks that the user gets
 * a fitting error, that the file is left as it was and that work can resume. Each test builds its
 * own fixture, but the connection in Global_Library and the read counter in FailingVfs are shared
 * by the process. Connecting goes through the library's entry points, while reports are run by
 * clicking the window's preview button. A fault must therefore be undone before the next step that
 * expects success.
 */
#include "library/entry_points.h"
#include "support/failing_vfs.h"
#include "support/resumo_fixture.h"
#include "forms/tcf_preview7.h"
#include "resumo_desclassificacoes/tf_rresumo_desclassificacoes_rastreabilidade.h"
#include "support/window_driver.h"

#include <QDateEdit>
#include <QtTest>

using F = ResumoFixture;

namespace {

enum class Fault { Missing, Unreadable, NotADatabase, Truncated };

// A file that cannot be opened gives an empty array, the same as an empty file, so existence has
// to be checked separately.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing QVERIFY or QCOMPARE here returns from this helper only; the calling test goes on,
// already marked as failed.
void overwrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// An empty result stands for a successful connect, which lets callers compare with QString().
QString connectError(const F &f)
{
    if (DBSyncXE(nullptr, nullptr, f.suite.parameterBlock().constData()) == 0)
        return QString();
    return QString::fromUtf8(LibLastError());
}

// Previews the report of F::kDay and returns its page count; 0 when no preview showed.
int preview(TF_RResumoDesclassificacoesRastreabilidade &window)
{
    int pages = 0;
    // Set up before the click, because the handler has to be waiting when the preview shows. It
    // writes to a local by reference, so it must run before this function returns.
    whenThePreviewShows([&](TCF_Preview7 &shown) { pages = shown.ppViewer1->PageCount(); });
    window.B_Visualiza->Click();
    return pages;
}

}

// Lets QVariant carry the enum through the data table. It specializes a Qt template, so it stands
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

class TestDatabaseFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FailingVfs::install(); }

    void aBrokenFileFailsTheConnectAndTheRepairedOneConnects_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << Fault::Missing << "não é um arquivo de banco da suíte";
        QTest::newRow("unreadable") << Fault::Unreadable << "Não foi possível abrir o banco da suíte";
        QTest::newRow("not a database") << Fault::NotADatabase << "está danificado ou não é um banco da suíte";
        QTest::newRow("truncated") << Fault::Truncated << "está danificado ou não é um banco da suíte";
    }
    void aBrokenFileFailsTheConnectAndTheRepairedOneConnects()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, expected);
        F f;
        const QString path = f.suite.path();
        const QByteArray healthy = contents(path);
        // Drops the open connection so that the next DBSyncXE has to open the broken file.
        Global_Library->DBXConnection.Close();

        switch (fault) {
        case Fault::Missing: QVERIFY(QFile::rename(path, path + ".away")); break;
        // Has no effect for root, who can read the file regardless of its mode.
        case Fault::Unreadable: QVERIFY(QFile::setPermissions(path, {})); break;
        // The line is 24 bytes in UTF-8, so the file becomes 9600 bytes of plain text.
        case Fault::NotADatabase: overwrite(path, QByteArray("Anotações do inspetor\n").repeated(400)); break;
        // The first half stays intact, so the file still begins like a real database.
        case Fault::Truncated: overwrite(path, healthy.left(healthy.size() / 2)); break;
        }
        // An unreadable file cannot be read back here, but its bytes were not touched, so the
        // healthy copy stands for it.
        const QByteArray broken = fault == Fault::Unreadable ? healthy : contents(path);

        const QString error = connectError(f);
        QVERIFY2(error.contains(expected), qPrintable(error));
        QVERIFY(!error.contains(QLatin1String(SuiteFixture::kPassword)));
        QVERIFY(!error.contains(QLatin1String(SuiteFixture::kRolePassword)));
        // A failed connect must not create a new file where the old one is missing.
        QCOMPARE(QFile::exists(path), fault != Fault::Missing);
        // Must precede the comparison, or the unreadable file would read as empty. For the missing
        // file the call fails harmlessly.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(contents(path), broken); // the failed attempt wrote nothing

        switch (fault) {
        case Fault::Missing: QVERIFY(QFile::rename(path + ".away", path)); break;
        case Fault::Unreadable: break; // its permissions are back already
        case Fault::NotADatabase:
        case Fault::Truncated: overwrite(path, healthy); break;
        }
        QCOMPARE(connectError(f), QString());
    }

    void aReadFailingPartWayThroughTheRunIsShownAndTheNextRunWorks()
    {
        F f;
        for (int lot = 1; lot <= 3; ++lot) {
            f.lot(lot, lot, F::UE, {2});
            f.carcass(lot, lot);
            f.anomaly(lot, "A", "P3", F::UE, F::MI);
        }
        QCOMPARE(connectError(f), QString());
        // Compared after the last run, so it spans the good runs, the failed one and the writes
        // between them.
        const QByteArray before = contents(f.suite.path());
        TF_RResumoDesclassificacoesRastreabilidade window(Global_Library->DBXConnection);
        window.show();
        window.cxDateEditDataAbate->setDate(F::kDay);
        // A write before each run makes the reader drop its page cache, so each run reads the same.
        const auto write = [&] { f.suite.admin().setClockOffset(0); };
        write();
        // A first run outside the count, so that one-time reads do not inflate the measurement
        // that follows.
        QCOMPARE(preview(window), 1);
        write();
        const long start = FailingVfs::readsSoFar();
        QCOMPARE(preview(window), 1);
        const long readsOfARun = FailingVfs::readsSoFar() - start;
        // With at least 4 reads, half is at least 2, which places the failure inside the run: 10
        // reads would give 5.
        QVERIFY(readsOfARun >= 4);

        write();
        // Armed after the write, so that the write's own reads do not use up the count.
        FailingVfs::failReadsAfter(readsOfARun / 2);
        QString shown;
        closeNextMessageBox(&shown);
        window.B_Visualiza->Click();
        // Switched off before the checks, since a failing check returns at once and would leave
        // reads failing for later code.
        FailingVfs::failReadsAfter(-1);
        QVERIFY2(shown.startsWith("Não foi possível ler o banco da suíte " + f.suite.path()), qPrintable(shown));
        QCOMPARE(TCF_Preview7::Instance, nullptr);
        QVERIFY(!window.BotaoClicado);

        QCOMPARE(preview(window), 1);
        QCOMPARE(contents(f.suite.path()), before);
    }
};

QTEST_MAIN(TestDatabaseFaults)
#include "tst_database_faults.moc"
