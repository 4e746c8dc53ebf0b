#include "reportengine_widgets/report_printer.h"

#include "base/error.h"
#include "reportengine/page_painter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QStandardPaths>

namespace reportengine {
namespace {

// A standard paper turned as the page set-up's size says (A4 landscape for 297 × 210):
// a print dialog keeps a standard paper and its orientation, where it replaces a custom
// size with its own default paper.
QPageLayout pageLayout(const PageSetup &setup)
{
    const bool landscape = setup.paperWidthMm > setup.paperHeightMm;
    const QSizeF portrait(std::min(setup.paperWidthMm, setup.paperHeightMm), std::max(setup.paperWidthMm, setup.paperHeightMm));
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

QString defaultPdfFile()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("Report.pdf"));
}

}

bool PrintReport(Report &report, QWidget *parent)
{
    const PageSetup &setup = report.pageSetup;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayout(setup));
    printer.setFullPage(true);
    printer.setDocName(setup.printJobName);
    if (QPrinterInfo::availablePrinters().isEmpty())
        printer.setOutputFileName(defaultPdfFile());
    if (setup.showPrintDialog) {
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    const QList<Page> pages = report.Generate();
    int first = 1, last = static_cast<int>(pages.size());
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    QProgressDialog progress(QStringLiteral("Imprimindo..."), QStringLiteral("Cancelar"), first - 1, last, parent);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    QPainter painter;
    if (!painter.begin(&printer))
        throw base::Error(QStringLiteral("Não foi possível iniciar a impressão"));
    const double pxPerMm = printer.resolution() / 25.4;
    for (int number = first; number <= last; ++number) {
        if (number > first)
            printer.newPage();
        paintPage(painter, pages[number - 1], pxPerMm, QPointF(0, 0));
        progress.setValue(number);
        QCoreApplication::processEvents();
        if (progress.wasCanceled()) {
            printer.abort();
            return false;
        }
    }
    painter.end();
    return true;
}

}
