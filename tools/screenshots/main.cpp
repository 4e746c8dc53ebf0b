// Opens the R101 report window on a suite database, previews a day, and saves PNG
// screenshots of the window, of the preview at page width and at whole page, and of the
// traceability table of a total. With "dark" last, under a dark palette, into files named
// "-dark".
// Usage: r101_screenshots DATABASE USER COMPANY DATE OUTPUT_FOLDER [dark] (password in KORVA_PASSWORD).
#include "forms/db_lookup_combo_box.h"
#include "session/global_library.h"
#include "forms/tcf_preview7.h"
#include "resumo_desclassificacoes/cell_link.h"
#include "resumo_desclassificacoes/tf_rresumo_desclassificacoes_rastreabilidade.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {

// A dark desktop theme's colours.
QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(45, 45, 48));
    palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
    palette.setColor(QPalette::Base, QColor(30, 30, 32));
    palette.setColor(QPalette::AlternateBase, QColor(50, 50, 54));
    palette.setColor(QPalette::Text, QColor(230, 230, 230));
    palette.setColor(QPalette::Button, QColor(55, 55, 60));
    palette.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    palette.setColor(QPalette::Highlight, QColor(61, 174, 233));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Link, QColor(110, 180, 255));
    palette.setColor(QPalette::ToolTipBase, QColor(30, 30, 32));
    palette.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
    palette.setColor(QPalette::Light, QColor(80, 80, 86));
    palette.setColor(QPalette::Midlight, QColor(65, 65, 70));
    palette.setColor(QPalette::Mid, QColor(40, 40, 44));
    palette.setColor(QPalette::Dark, QColor(20, 20, 22));
    palette.setColor(QPalette::Shadow, Qt::black);
    return palette;
}

// Grabs the widget's own drawing, not the screen, so other windows over it do not matter. The
// result is returned so that callers can add its negation to their failure count.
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
    // A seventh argument is accepted only when it is "dark"; with another word there, neither test
    // below holds and the usage is shown with status 2.
    const bool dark = argc == 7 && QByteArray(argv[6]) == "dark";
    if (argc != 6 && !dark) {
        std::fprintf(stderr, "usage: r101_screenshots DATABASE USER COMPANY DATE OUTPUT_FOLDER [dark]\n");
        return 2;
    }
    // Set before the windows are created, so that they are built with these colours.
    if (dark)
        QApplication::setPalette(darkPalette());
    const QString suffix = dark ? QStringLiteral("-dark.png") : QStringLiteral(".png");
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
        // Lets the window handle its pending show and paint events before it is grabbed, as no
        // event loop is running yet.
        QApplication::processEvents();
        failures += !save(&window, folder + "/report-window" + suffix);

        // Must be set before the click at the end of this block. main never calls exec(), so the
        // timer depends on events being processed during that click, while the preview is up. The
        // lambda uses this block's variables by reference, which holds because the block is still
        // waiting in the click.
        QTimer::singleShot(500, [&] {
            TCF_Preview7 *preview = TCF_Preview7::Instance;
            // Without a preview the remaining pictures cannot be taken; that counts as one
            // failure.
            if (!preview) {
                ++failures;
                return;
            }
            preview->setGeometry(QApplication::primaryScreen()->availableGeometry());
            // Waits until the pages are generated, processing events meanwhile so that the work
            // can go on; a picture taken earlier could show an unfinished preview.
            while (preview->ppViewer1->Generating())
                QApplication::processEvents();
            failures += !save(preview, folder + "/preview-page-width" + suffix);
            preview->AdrockComboBox1->setCurrentIndex(1);
            // The handler is called directly, so the new page size does not depend on the combo
            // box reporting a change made from code.
            preview->AdrockComboBox1Change(preview->AdrockComboBox1);
            QApplication::processEvents();
            failures += !save(preview, folder + "/preview-whole-page" + suffix);
            // The items behind the first column's total, as a link of the page opens them.
            QTimer::singleShot(500, [&] {
                // Runs while the traceability window is open and modal, which is how it is found
                // without a pointer to it. The name check keeps another dialog, such as a message,
                // from being saved in its place.
                QWidget *trace = QApplication::activeModalWidget();
                const bool shown = trace && trace->objectName() == u"F_Rastreabilidade";
                // The short-circuit keeps save away from a null or wrong widget, and either way at
                // most one failure is added.
                failures += !shown || !save(trace, folder + "/rastreabilidade" + suffix);
                if (shown)
                    trace->close();
            });
            // The timer above is set first because this call is expected to stay in the modal
            // window until that timer closes it. Leaving the preview afterwards lets the outer
            // click return.
            emit preview->ppViewer1->linkActivated(TotalsCellLinkKey(1));
            preview->B_Sair->Click();
        });
        window.B_Visualiza->Click();
    }
    return failures == 0 ? 0 : 1;
}
