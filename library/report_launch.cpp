#include "library/report_launch.h"

#include "library/application.h"
#include "session/global_library.h"
#include "session/shared_lookups.h"
#include "resumo_desclassificacoes/tf_rresumo_desclassificacoes_rastreabilidade.h"

#include <QMessageBox>
#include <QPointer>
#include <QList>

namespace {

// Report windows made by launches; non-modal ones delete themselves when closed.
QList<QPointer<TF_RResumoDesclassificacoesRastreabilidade>> windows;

const double kClockToleranceDays = 0.125;

}

// The most recently created report window.
TF_RResumoDesclassificacoesRastreabilidade *F_RResumoDesclassificacoesRastreabilidade = nullptr;

void LaunchReportWindow(bool modal)
{
    EnsureApplication();
    auto *window = new TF_RResumoDesclassificacoesRastreabilidade(nullptr);
    windows.append(window);
    F_RResumoDesclassificacoesRastreabilidade = window;

    const QDateTime server = GetDataHoraServidor(Global_Library->DBXConnection);
    const QDateTime local = QDateTime::currentDateTime();
    if (!modal) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        return;
    }
    const double difference = local.msecsTo(server) / 86400000.0;
    if (difference > kClockToleranceDays || difference < -kClockToleranceDays) {
        QMessageBox warning(QMessageBox::Warning, window->windowTitle(),
                            QStringLiteral("Data/hora do servidor é muito diferente do computador local."), QMessageBox::Ok);
        warning.setObjectName(QStringLiteral("ClockWarning"));
        warning.exec();
    } else {
        window->exec();
    }
    windows.removeAll(window);
    delete window;
}

void ReleaseReportWindows()
{
    for (const auto &window : windows)
        delete window.data();
    windows.clear();
    F_RResumoDesclassificacoesRastreabilidade = nullptr;
}
