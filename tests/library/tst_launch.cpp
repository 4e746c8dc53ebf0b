/*
 * Opens the report window through the library's launch function inside a test QApplication and
 * drives it as a user would, with clicks and keys. A modal launch, a dialog or a preview blocks
 * the call that opens it, so the test first arms a timer or helper that acts once the window
 * shows, then makes the call and checks what was recorded. The slots run in order and share one
 * library session, the server clock's offset and the windows left open, which later slots count.
 * LibExit comes last and has to release them.
 */
#include "library/entry_points.h"
#include "support/suite_fixture.h"
#include "resumo_desclassificacoes/tf_rresumo_desclassificacoes_rastreabilidade.h"
#include "support/window_driver.h"
#include "forms/db_lookup_combo_box.h"
#include "forms/tcf_preview7.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {

// With visibleOnly false it also finds windows that exist but are hidden, which is how the tests
// notice one that a failed launch or LibExit left behind.
QList<TF_RResumoDesclassificacoesRastreabilidade *> reportWindows(bool visibleOnly = true)
{
    QList<TF_RResumoDesclassificacoesRastreabilidade *> found;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<TF_RResumoDesclassificacoesRastreabilidade *>(widget); window && (window->isVisible() || !visibleOnly))
            found << window;
    return found;
}

QList<TF_RResumoDesclassificacoesRastreabilidade *> visibleReportWindows() { return reportWindows(); }

// Polls the event loop until `ready` holds (at most 10 s), then runs `action` once.
void once(const std::function<bool()> &ready, const std::function<void()> &action, int triesLeft = 1000)
{
    // The copies captured here keep both functions alive after once has returned, but whatever
    // they refer to must outlive the last poll. When the tries run out the action runs all the
    // same, so it has to check for itself that its window is there.
    QTimer::singleShot(10, [=] {
        if (ready() || triesLeft == 0)
            action();
        else
            once(ready, action, triesLeft - 1);
    });
}

}

class TestLaunch : public QObject {
    Q_OBJECT

    SuiteFixture suite;

private slots:
    void initTestCase()
    {
        // The SIF number becomes part of the text that the window's combo box shows for a
        // production line.
        suite.load("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, SIF) VALUES (1, '1234');\n");
        QCOMPARE(DBSyncXE(nullptr, nullptr, suite.parameterBlock().constData()), 0);
    }

    void theWindowShowsWithTheServerClockExactlyThreeHoursAhead()
    {
        // 10800 seconds is the limit itself and must still be accepted; the next slot goes one
        // second past it in the other direction.
        suite.admin().setClockOffset(3 * 3600);
        int shown = 0;
        // Armed before the launch, which returns only after B_Sair has closed the window. The
        // count is taken inside, while the window is still visible.
        once([] { return !visibleReportWindows().isEmpty(); }, [&] {
            const auto windows = visibleReportWindows();
            shown = static_cast<int>(windows.size());
            for (auto *window : windows)
                window->B_Sair->Click();
        });
        QCOMPARE(Ex_F_RResumoDesclassificacoesRastreabilidade(nullptr, true), 0);
        QCOMPARE(shown, 1);
        QCOMPARE(visibleReportWindows().size(), 0);
    }

    void aServerClockMoreThanThreeHoursBehindIsRefused()
    {
        // Gives -10801 seconds, the first whole second past the limit.
        suite.admin().setClockOffset(-3 * 3600 - 1);
        QString warning, readings;
        // Starts at -1 so that a warning that never came cannot pass for one shown with no window
        // open.
        int windowsWhileWarning = -1;
        QPoint warningCentre, screenCentre;
        once([] { return visibleMessageBox() != nullptr; }, [&] {
            if (QMessageBox *box = visibleMessageBox()) {
                warning = box->text();
                readings = box->informativeText();
                windowsWhileWarning = static_cast<int>(visibleReportWindows().size());
                warningCentre = box->frameGeometry().center();
                screenCentre = box->screen()->availableGeometry().center();
                box->accept();
            }
        });
        // The warning prints whole seconds, so a reading can look up to 999 ms older than it was:
        // 10:00:00.900 appears as 10:00:00. Moving the lower bound back one second allows for
        // that.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
        // A refused launch returns 0; the user has already been told, so it does not count as an
        // error.
        QCOMPARE(Ex_F_RResumoDesclassificacoesRastreabilidade(nullptr, true), 0);
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(warning, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        // Both readings, then what to do.
        const QRegularExpressionMatch read =
            QRegularExpression(QStringLiteral("^Servidor: (.+)\nEste computador: (.+)\n\nAcerte a data, a hora e o fuso horário deste "
                                              "computador; se estiverem certos, avise o administrador do servidor\\.")).match(readings);
        QVERIFY2(read.hasMatch(), qPrintable(readings));
        const QDateTime server = QDateTime::fromString(read.captured(1), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        const QDateTime local = QDateTime::fromString(read.captured(2), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        QVERIFY(local >= before && local <= after);
        // secsTo is positive when the server is behind, here 10801. One second of tolerance covers
        // the two readings being cut to whole seconds at slightly different moments.
        QVERIFY(qAbs(server.secsTo(local) - (3 * 3600 + 1)) <= 1);
        QCOMPARE(windowsWhileWarning, 0);
        // Two pixels allow for the rounding of both centres.
        QVERIFY2((warningCentre - screenCentre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("warning at %1, %2").arg(warningCentre.x()).arg(warningCentre.y())));
        QCOMPARE(visibleReportWindows().size(), 0);
    }

    void nonModalLaunchesCheckNoClockAndEachMakesAWindow()
    {
        // A whole day ahead would stop a modal launch, so two windows opening shows that the
        // non-modal path does not compare the clocks.
        suite.admin().setClockOffset(86400);
        QCOMPARE(Ex_F_RResumoDesclassificacoesRastreabilidade(nullptr, false), 0);
        QCOMPARE(Ex_F_RResumoDesclassificacoesRastreabilidade(nullptr, false), 0);
        const auto windows = visibleReportWindows();
        QCOMPARE(windows.size(), 2);
        // The QPointer turns null when the window is deleted, which may happen only after the
        // click has returned, so QTRY_VERIFY runs the event loop meanwhile. The second window
        // stays open for the later slots.
        QPointer<TF_RResumoDesclassificacoesRastreabilidade> closed = windows.first();
        closed->B_Sair->Click();
        QTRY_VERIFY(closed.isNull()); // released when the user closes it
        QCOMPARE(visibleReportWindows().size(), 1);
    }

    void aFailedClockReadingEndsTheLaunch()
    {
        // Leaves the session without a login, so the modal launch fails when it reads the server's
        // clock and reports the login error.
        QCOMPARE(DBSyncXE(nullptr, nullptr, suite.parameterBlock("1", "Wrong_Password_1").constData()), 1);
        QVERIFY(Ex_F_RResumoDesclassificacoesRastreabilidade(nullptr, true) != 0);
        QVERIFY(QString::fromUtf8(LibLastError()).startsWith("ORA-01017"));
        QCOMPARE(reportWindows(false).size(), 1); // only the earlier non-modal one: none left hidden
    }

    void qtsOwnDialogsSpeakPortuguese()
    {
        QCOMPARE(DBSyncXE(nullptr, nullptr, suite.parameterBlock().constData()), 0);
        QCOMPARE(Ex_F_RResumoDesclassificacoesRastreabilidade(nullptr, false), 0);
        TF_RResumoDesclassificacoesRastreabilidade *window = visibleReportWindows().last();
        QString title;
        QStringList buttons;
        once([] { return QApplication::activeModalWidget() && qobject_cast<QPrintDialog *>(QApplication::activeModalWidget()); }, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            // Happens when the polling gave up; title then stays empty and the comparison below
            // fails.
            if (!dialog)
                return;
            title = dialog->windowTitle();
            // Button texts carry an ampersand for their shortcut, so it is taken out before
            // comparing: &Cancelar becomes Cancelar.
            for (const QPushButton *button : dialog->findChildren<QPushButton *>())
                if (button->isVisible())
                    buttons << button->text().remove(u'&');
            dialog->reject();
        });
        window->B_Imprime->Click();
        QCOMPARE(title, QStringLiteral("Imprimir"));
        QVERIFY2(buttons.contains("Cancelar"), qPrintable(buttons.join(", ")));
    }

    void aWindowFollowsTheLoginOfTheSession()
    {
        suite.load("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, SIF) VALUES (2, '5678');\n"
                   "INSERT INTO KORVA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, TIPO_PROCESSO) "
                   "VALUES (1, 1, 'Abate Um', 1, 'M');\n"
                   "INSERT INTO KORVA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, TIPO_PROCESSO) "
                   "VALUES (5, 2, 'Abate Dois', 1, 'M');\n"
                   "INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, PRIORIDADE) VALUES (1, 'UE', 'União Europeia', 1);\n"
                   "INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO) VALUES (50, 2, 5);\n"
                   "INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ID_DESTINO_ABATE, SEQUENCIA, DATA) "
                   "VALUES (60, 50, 1, 7, TO_DATE('14/12/2026', 'DD/MM/YYYY'));\n");
        suite.admin().setUser(QStringLiteral("SO_UM"), QStringLiteral("Senha_So_Um_1"), {1});
        QCOMPARE(DBSyncXE(nullptr, nullptr, suite.parameterBlock("2").constData()), 0);
        // Earlier slots left windows open, so the new one is found as the window that was not
        // there before.
        const auto before = visibleReportWindows();
        QCOMPARE(Ex_F_RResumoDesclassificacoesRastreabilidade(nullptr, false), 0);
        TF_RResumoDesclassificacoesRastreabilidade *window = nullptr;
        for (auto *shown : visibleReportWindows())
            if (!before.contains(shown))
                window = shown;
        QVERIFY(window);
        QCOMPARE(window->DBLookupComboBoxLinha->currentText(), QStringLiteral("Abate Dois — SIF 5678")); // the working company's line first
        window->cxDateEditDataAbate->setDate(QDate(2026, 12, 14));

        const QByteArray onlyCompanyOne = QStringLiteral("SERVER NAME=%1\nUSER NAME=SO_UM\nPASSWORD=Senha_So_Um_1\nDEFAULT COMPANY=1").arg(suite.path()).toUtf8();
        const QString refused = QStringLiteral("A linha de produção 5 é de uma empresa em que o usuário SO_UM não pode trabalhar");
        QString shown;
        // The host logs in as someone else while the preview is open; its totals link then refuses.
        whenThePreviewShows([&](TCF_Preview7 &preview) {
            QCOMPARE(DBSyncXE(nullptr, nullptr, onlyCompanyOne.constData()), 0);
            // Armed before the Return key below, whose refusal opens a message box that would
            // otherwise wait for a user.
            closeNextMessageBox(&shown);
            QTRY_VERIFY(preview.isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // the zoom list
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // the first link of the page
            QCOMPARE(QApplication::focusWidget(), preview.ppViewer1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        activate(*window);
        QTest::keyClick(keyTarget(), Qt::Key_I, Qt::ControlModifier); // Visualiza
        QCOMPARE(shown, refused);

        // Now the window itself meets the new login: Visualiza is refused before any preview
        // exists, and the combo box is filled again with the one line SO_UM may use.
        shown.clear();
        activate(*window);
        closeNextMessageBox(&shown);
        QTest::keyClick(keyTarget(), Qt::Key_I, Qt::ControlModifier); // Visualiza
        QCOMPARE(shown, refused);
        QCOMPARE(TCF_Preview7::Instance, nullptr);
        QCOMPARE(window->DBLookupComboBoxLinha->count(), 1);
        QCOMPARE(window->DBLookupComboBoxLinha->currentText(), QStringLiteral("Abate Um — SIF 1234"));

        whenThePreviewShows([](TCF_Preview7 &) {});
        activate(*window);
        QTest::keyClick(keyTarget(), Qt::Key_I, Qt::ControlModifier); // Visualiza
        QCOMPARE(window->Resumo.Key().line, 1.0);
        window->B_Sair->Click();
        // Logs the fixture's user in again, since the session still belongs to SO_UM.
        QCOMPARE(DBSyncXE(nullptr, nullptr, suite.parameterBlock().constData()), 0);
    }

    // Two windows are still open here, one from the non-modal launches and one from the print
    // dialog test.
    void libExitReleasesTheWindowsLeftOpen()
    {
        QCOMPARE(LibExit(), 0);
        QCOMPARE(reportWindows(false).size(), 0);
        // With no translator installed, translate gives back the source text, where
        // qtsOwnDialogsSpeakPortuguese saw Imprimir.
        QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print")); // the host keeps no translator of ours
    }
};

// Widgets need a full QApplication, so unlike a guiless test this one requires a usable platform.
QTEST_MAIN(TestLaunch)
#include "tst_launch.moc"
