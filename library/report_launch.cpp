#include "library/report_launch.h"

#include "library/application.h"
#include "session/global_library.h"
#include "session/shared_lookups.h"
#include "resumo_desclassificacoes/tf_rresumo_desclassificacoes_rastreabilidade.h"
#include "library/qt_translations.h"
#include "base/format_locale.h"

#include <QCoreApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <memory>

namespace {

// Report windows made by launches; non-modal ones delete themselves when closed.
QList<QPointer<TF_RResumoDesclassificacoesRastreabilidade>> windows;

const double kClockToleranceDays = 0.125;

// Report windows made and not destroyed yet: Qt's translations serve them, and stay no
// longer than the last of them.
int windowsAlive = 0;

void windowDestroyed()
{
    if (--windowsAlive == 0)
        RemoveQtTranslations();
}

// Both readings and what to do about the difference.
QString clockReadings(const QDateTime &server, const QDateTime &local)
{
    const QString format = QStringLiteral("dd/MM/yyyy HH:mm:ss");
    return QStringLiteral("Servidor: %1\nEste computador: %2\n\n"
                          "Acerte a data, a hora e o fuso horário deste computador; se estiverem certos, avise o "
                          "administrador do servidor. Depois abra o relatório de novo.")
        .arg(server.toString(format), local.toString(format));
}

}

void LaunchReportWindow(bool modal)
{
    EnsureApplication();
    // Owned here until shown, so a failed clock reading leaves no hidden window behind.
    std::unique_ptr<TF_RResumoDesclassificacoesRastreabilidade> window(new TF_RResumoDesclassificacoesRastreabilidade(Global_Library->DBXConnection));
    ++windowsAlive;
    QObject::connect(window.get(), &QObject::destroyed, &windowDestroyed);
    InstallQtTranslations();
    // Closing the window never ends the host's loop; the window formats as the library does,
    // whatever the host's default locale.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->setLocale(base::FormatLocale());
    const QDateTime server = GetDataHoraServidor(Global_Library->DBXConnection);
    const QDateTime local = QDateTime::currentDateTime();
    if (!modal) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        windows.removeIf([](const auto &closed) { return closed.isNull(); });
        windows.append(window.release());
        return;
    }
    windows.append(window.get());
    const double difference = local.msecsTo(server) / 86400000.0;
    if (difference > kClockToleranceDays || difference < -kClockToleranceDays) {
        // The warning centres on its owner, which is never shown: put the owner where it
        // would show, the screen's centre.
        window->move(window->screen()->availableGeometry().center() - window->rect().center());
        QMessageBox warning(QMessageBox::Warning, window->windowTitle(),
                            QStringLiteral("Data/hora do servidor é muito diferente do computador local."), QMessageBox::Ok, window.get());
        warning.setObjectName(QStringLiteral("ClockWarning"));
        warning.setInformativeText(clockReadings(server, local));
        warning.exec();
    } else {
        window->exec();
    }
    windows.removeAll(window.get());
}

void EndReportWindows()
{
    for (const auto &window : windows) {
        if (!window)
            continue;
        for (QDialog *dialog : window->findChildren<QDialog *>())
            dialog->reject();
        // Released by the library once its code has returned, never by Qt from inside that code.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->reject();
    }
}

bool ReportWindowsBusy()
{
    for (const auto &window : windows) {
        if (!window)
            continue;
        if (window->BotaoClicado)
            return true;
        for (QDialog *dialog : window->findChildren<QDialog *>())
            if (dialog->isVisible())
                return true;
    }
    return false;
}

void ReleaseReportWindows()
{
    // Qt cannot release a widget once the QApplication has gone, which a host may end before
    // it lets the library go; the process's end reclaims the windows then.
    if (QCoreApplication::instance())
        for (const auto &window : windows)
            delete window.data();
    windows.clear();
}
