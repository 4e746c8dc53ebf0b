// Opens the R101 report window on a suite database, previews a day, and saves PNG
// screenshots of the window, of the preview at page width and at whole page, and of the
// traceability table of a total.
// Usage: r101_screenshots DATABASE USER COMPANY DATE OUTPUT_FOLDER (password in KORVA_PASSWORD).
#include "forms/db_lookup_combo_box.h"
#include "session/global_library.h"
#include "forms/tcf_preview7.h"
#include "resumo_desclassificacoes/cell_link.h"
#include "resumo_desclassificacoes/tf_rresumo_desclassificacoes_rastreabilidade.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {

bool save(QWidget *widget, const QString &path)
{
    const bool saved = widget->grab().save(path);
    std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(path));
    return saved;
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: r101_screenshots DATABASE USER COMPANY DATE OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[5]);
    QDir().mkpath(folder);
    TGlobal_Library session;
    dataaccess::ConnectionParams &params = session.DBXConnection.Params();
    params.SetValue("Database", QString::fromLocal8Bit(argv[1]));
    params.SetValue("User_Name", QString::fromLocal8Bit(argv[2]));
    params.SetValue("Password", qEnvironmentVariable("KORVA_PASSWORD"));
    params.SetValue("DEFAULT COMPANY", QString::fromLocal8Bit(argv[3]));
    session.DBXConnection.Open();

    int failures = 0;
    {
        TF_RResumoDesclassificacoesRastreabilidade window(session.DBXConnection);
        window.show();
        window.cxDateEditDataAbate->setDate(QDate::fromString(QString::fromLocal8Bit(argv[4]), Qt::ISODate));
        QApplication::processEvents();
        failures += !save(&window, folder + "/report-window.png");

        QTimer::singleShot(500, [&] {
            TCF_Preview7 *preview = TCF_Preview7::Instance;
            if (!preview) {
                ++failures;
                return;
            }
            preview->setGeometry(QApplication::primaryScreen()->availableGeometry());
            QApplication::processEvents();
            failures += !save(preview, folder + "/preview-page-width.png");
            preview->AdrockComboBox1->setCurrentIndex(1);
            preview->AdrockComboBox1Change(preview->AdrockComboBox1);
            QApplication::processEvents();
            failures += !save(preview, folder + "/preview-whole-page.png");
            // The items behind the first column's total, as a link of the page opens them.
            QTimer::singleShot(500, [&] {
                QWidget *trace = QApplication::activeModalWidget();
                const bool shown = trace && trace->objectName() == u"F_Rastreabilidade";
                failures += !shown || !save(trace, folder + "/rastreabilidade.png");
                if (shown)
                    trace->close();
            });
            emit preview->ppViewer1->linkActivated(TotalsCellLinkKey(1));
            preview->B_Sair->Click();
        });
        window.B_Visualiza->Click();
    }
    return failures == 0 ? 0 : 1;
}
