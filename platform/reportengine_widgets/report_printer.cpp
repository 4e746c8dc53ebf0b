#include "reportengine_widgets/report_printer.h"

#include "base/error.h"
#include "output/output_file.h"
#include "reportengine/page_painter.h"
#include "reportengine_widgets/print_system.h"
#include "reportengine_widgets/wait_cursor.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QStandardPaths>
#include <memory>

namespace reportengine {
namespace {

// How long the print system may take to answer before printing gives up on it.
constexpr std::chrono::seconds kPrintSystemAnswerTime{5};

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

// A printer set up from the report's own settings. Making a QPrinter waits on the print
// system without a bound, so the system must first have answered in good time.
std::unique_ptr<QPrinter> newPrinter(const PageSetup &setup)
{
    const WaitCursor wait; // while the print system is asked
    if (!PrintSystemAnswers(kPrintSystemAnswerTime))
        throw base::Error(QStringLiteral("O sistema de impressão não responde (%1): a impressão foi cancelada").arg(PrintServerName()));
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(pageLayout(setup));
    printer->setFullPage(true);
    printer->setDocName(setup.printJobName);
    if (QPrinterInfo::availablePrinters().isEmpty())
        printer->setOutputFileName(defaultPdfFile());
    return printer;
}

// The numbers of the pages chosen, in order; a choice that names a page the report does
// not have is refused before anything is printed.
QList<int> pagesToPrint(const QPrinter &printer, int count)
{
    const QPageRanges chosen = printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    if (!chosen.isEmpty() && (chosen.firstPage() < 1 || chosen.lastPage() > count))
        throw base::Error(QStringLiteral("O relatório tem as páginas 1 a %1; as páginas %2 não existem. Nada foi impresso.")
                              .arg(count)
                              .arg(chosen.toString()));
    QList<int> numbers;
    for (int number = 1; number <= count; ++number)
        if (chosen.isEmpty() || chosen.contains(number))
            numbers << number;
    return numbers;
}

// A PDF file is written whole or not at all, as the exports are: a full disk leaves the
// earlier file as it was and says so.
void printToFile(const QPrinter &printer, const QList<Page> &pages, const QList<int> &numbers)
{
    QList<Page> chosen;
    for (const int number : numbers)
        chosen << pages[number - 1];
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    WritePdf(chosen, pdf, printer.docName());
    WriteOutputFile(printer.outputFileName(), pdf.data());
}

}

bool PrintReport(Report &report, QWidget *parent)
{
    const std::unique_ptr<QPrinter> printer = newPrinter(report.pageSetup);
    // Made before the dialog, which offers the report's own pages.
    const QList<Page> pages = report.Generate();
    const int count = static_cast<int>(pages.size());
    if (report.pageSetup.showPrintDialog) {
        QPrintDialog dialog(printer.get(), parent);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        dialog.setMinMax(1, std::max(count, 1));
        printer->setFromTo(1, std::max(count, 1));
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    const QList<int> numbers = pagesToPrint(*printer, count);
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        printToFile(*printer, pages, numbers);
        return true;
    }
    QProgressDialog progress(QString(), QStringLiteral("Cancelar"), 0, static_cast<int>(numbers.size()), parent);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    QPainter painter;
    if (!painter.begin(printer.get()))
        throw base::Error(QStringLiteral("Não foi possível iniciar a impressão"));
    const double pxPerMm = printer->resolution() / 25.4;
    for (int printed = 0; printed < numbers.size(); ++printed) {
        progress.setLabelText(QStringLiteral("Imprimindo a página %1 (%2 de %3)...").arg(numbers[printed]).arg(printed + 1).arg(numbers.size()));
        if (printed > 0)
            printer->newPage();
        paintPage(painter, pages[numbers[printed] - 1], pxPerMm, QPointF(0, 0));
        progress.setValue(printed + 1);
        QCoreApplication::processEvents();
        if (progress.wasCanceled()) {
            printer->abort();
            return false;
        }
    }
    painter.end();
    return true;
}

}
