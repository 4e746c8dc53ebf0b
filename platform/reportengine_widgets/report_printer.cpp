#include "reportengine_widgets/report_printer.h"

#include "base/error.h"
#include "reportengine/page_painter.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QStandardPaths>

namespace reportengine {

ReportPrinter &ReportPrinter::of(Report &report)
{
    if (auto *existing = report.findChild<ReportPrinter *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new ReportPrinter(report);
}

ReportPrinter::ReportPrinter(Report &report) : QObject(&report), report_(report) {}

bool ReportPrinter::Print()
{
    const PageSetup &setup = report_.pageSetup;
    printer_.setPageSize(QPageSize(QSizeF(setup.paperWidthMm, setup.paperHeightMm), QPageSize::Millimeter, QString(),
                                   QPageSize::ExactMatch));
    printer_.setPageOrientation(QPageLayout::Portrait); // the paper size already is landscape
    printer_.setFullPage(true);
    printer_.setDocName(setup.printJobName);
    // Without a printer, the dialog offers a PDF file in the user's documents folder.
    if (printer_.outputFileName().isEmpty() && QPrinterInfo::availablePrinters().isEmpty())
        printer_.setOutputFileName(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Report.pdf"));
    if (setup.showPrintDialog) {
        QPrintDialog dialog(&printer_);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    const QList<Page> pages = report_.Generate();
    int first = 1, last = static_cast<int>(pages.size());
    if (printer_.printRange() == QPrinter::PageRange && printer_.fromPage() > 0) {
        first = std::max(first, printer_.fromPage());
        last = std::min(last, printer_.toPage() > 0 ? printer_.toPage() : last);
    }
    QProgressDialog progress(QStringLiteral("Imprimindo..."), QStringLiteral("Cancelar"), first - 1, last);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    QPainter painter;
    if (!painter.begin(&printer_))
        throw base::Error(QStringLiteral("Não foi possível iniciar a impressão"));
    const double pxPerMm = printer_.resolution() / 25.4;
    for (int number = first; number <= last; ++number) {
        if (number > first)
            printer_.newPage();
        paintPage(painter, pages[number - 1], pxPerMm, QPointF(0, 0));
        progress.setValue(number);
        QCoreApplication::processEvents();
        if (progress.wasCanceled()) {
            printer_.abort();
            return false;
        }
    }
    painter.end();
    return true;
}

}
