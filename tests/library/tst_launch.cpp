#include "library/entry_points.h"
#include "support/suite_fixture.h"
#include "resumo_desclassificacoes/tf_rresumo_desclassificacoes_rastreabilidade.h"
#include "support/window_driver.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QtTest>

namespace {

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
        suite.load("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, SIF) VALUES (1, '1234');\n");
        QCOMPARE(DBSyncXE(nullptr, nullptr, suite.parameterBlock().constData()), 0);
    }

    void theWindowShowsWithTheServerClockExactlyThreeHoursAhead()
    {
        suite.admin().setClockOffset(3 * 3600);
        int shown = 0;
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
        suite.admin().setClockOffset(-3 * 3600 - 1);
        QString warning;
        int windowsWhileWarning = -1;
        once([] { return visibleMessageBox() != nullptr; }, [&] {
            if (QMessageBox *box = visibleMessageBox()) {
                warning = box->text();
                windowsWhileWarning = static_cast<int>(visibleReportWindows().size());
                box->accept();
            }
        });
        QCOMPARE(Ex_F_RResumoDesclassificacoesRastreabilidade(nullptr, true), 0);
        QCOMPARE(warning, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        QCOMPARE(windowsWhileWarning, 0);
        QCOMPARE(visibleReportWindows().size(), 0);
    }

    void nonModalLaunchesCheckNoClockAndEachMakesAWindow()
    {
        suite.admin().setClockOffset(86400);
        QCOMPARE(Ex_F_RResumoDesclassificacoesRastreabilidade(nullptr, false), 0);
        QCOMPARE(Ex_F_RResumoDesclassificacoesRastreabilidade(nullptr, false), 0);
        const auto windows = visibleReportWindows();
        QCOMPARE(windows.size(), 2);
        QPointer<TF_RResumoDesclassificacoesRastreabilidade> closed = windows.first();
        closed->B_Sair->Click();
        QTRY_VERIFY(closed.isNull()); // released when the user closes it
        QCOMPARE(visibleReportWindows().size(), 1);
    }

    void aFailedClockReadingEndsTheLaunch()
    {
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
            if (!dialog)
                return;
            title = dialog->windowTitle();
            for (const QPushButton *button : dialog->findChildren<QPushButton *>())
                if (button->isVisible())
                    buttons << button->text().remove(u'&');
            dialog->reject();
        });
        window->B_Imprime->Click();
        QCOMPARE(title, QStringLiteral("Imprimir"));
        QVERIFY2(buttons.contains("Cancelar"), qPrintable(buttons.join(", ")));
    }

    void libExitReleasesTheWindowsLeftOpen()
    {
        QCOMPARE(LibExit(), 0);
        QCOMPARE(reportWindows(false).size(), 0);
        QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print")); // the host keeps no translator of ours
    }
};

QTEST_MAIN(TestLaunch)
#include "tst_launch.moc"
