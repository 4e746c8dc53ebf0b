#include "reportengine/report.h"

#include "reportengine/page_generator.h"
#include "reportengine/page_painter.h"
#include "base/error.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QStandardPaths>
#include <stdexcept>

namespace reportengine {

SubReport::SubReport(QString name, const MmRect &box, std::unique_ptr<ChildReport> report)
    : Element(std::move(name), box), report_(std::move(report))
{
}

SubReport::~SubReport() = default;

namespace {

Element *findIn(const Band *band, const QString &name)
{
    if (!band)
        return nullptr;
    for (const auto &element : band->elements()) {
        if (element->Name == name)
            return element.get();
        if (auto *sub = dynamic_cast<SubReport *>(element.get())) {
            ChildReport &child = sub->Report();
            for (const Band *childBand : {child.TitleBand.get(), child.DetailBand.get(), child.SummaryBand.get()})
                if (Element *found = findIn(childBand, name))
                    return found;
        }
    }
    return nullptr;
}

QPageSize paperSize(const PageSetup &setup)
{
    return QPageSize(QSizeF(setup.paperWidthMm, setup.paperHeightMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

}

Report::Report(QString name) : Name(std::move(name)) {}

Report::~Report() = default;

Element *Report::FindElement(const QString &name) const
{
    for (const Band *band : {HeaderBand.get(), DetailBand.get(), FooterBand.get(), SummaryBand.get()})
        if (Element *found = findIn(band, name))
            return found;
    return nullptr;
}

QList<Page> Report::Generate(const std::function<void(const Page &)> &onPage)
{
    return PageGenerator(*this, onPage).run();
}

void Report::PrintToDevices()
{
    if (DeviceType == u"Printer") {
        Print();
        return;
    }
    if (!screen_) {
        Generate();
        return;
    }
    screen_->beginPages();
    Generate([this](const Page &page) { screen_->addPage(page); });
    screen_->endPages();
}

QPrinter &Report::printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

bool Report::Print()
{
    QPrinter &device = printer();
    device.setPageSize(paperSize(pageSetup));
    device.setPageOrientation(QPageLayout::Portrait); // the paper size already is landscape
    device.setFullPage(true);
    device.setDocName(pageSetup.printJobName);
    // Without a printer, the dialog offers a PDF file in the user's documents folder.
    if (device.outputFileName().isEmpty() && QPrinterInfo::availablePrinters().isEmpty())
        device.setOutputFileName(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Report.pdf"));
    if (pageSetup.showPrintDialog) {
        QPrintDialog dialog(&device);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    const QList<Page> pages = Generate();
    int first = 1, last = static_cast<int>(pages.size());
    if (device.printRange() == QPrinter::PageRange && device.fromPage() > 0) {
        first = std::max(first, device.fromPage());
        last = std::min(last, device.toPage() > 0 ? device.toPage() : last);
    }
    QProgressDialog progress(QStringLiteral("Imprimindo..."), QStringLiteral("Cancelar"), first - 1, last);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    QPainter painter;
    if (!painter.begin(&device))
        throw base::Error(QStringLiteral("Não foi possível iniciar a impressão"));
    const double pxPerMm = device.resolution() / 25.4;
    for (int number = first; number <= last; ++number) {
        if (number > first)
            device.newPage();
        paintPage(painter, pages[number - 1], pxPerMm, QPointF(0, 0));
        progress.setValue(number);
        QCoreApplication::processEvents();
        if (progress.wasCanceled()) {
            device.abort();
            return false;
        }
    }
    painter.end();
    return true;
}

void WritePdf(const QList<Page> &pages, const QString &path, const QString &title)
{
    QPdfWriter writer(path);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("R101"));
    writer.setResolution(1200);
    const Page *first = pages.isEmpty() ? nullptr : &pages.first();
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(first ? first->widthMm : 297, first ? first->heightMm : 210),
                                               QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw base::Error(QStringLiteral("Não foi possível gravar o PDF %1").arg(path));
    const double pxPerMm = writer.resolution() / 25.4;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        paintPage(painter, pages[i], pxPerMm, QPointF(0, 0));
    }
    if (!painter.end())
        throw base::Error(QStringLiteral("Não foi possível gravar o PDF %1").arg(path));
}

}
