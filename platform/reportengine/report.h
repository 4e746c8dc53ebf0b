#pragma once

#include "reportengine/band.h"
#include "reportengine/page.h"
#include "reportengine/pipeline.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QPrinter;

namespace reportengine {

struct PageSetup {
    double paperWidthMm = 297; // A4 landscape
    double paperHeightMm = 210;
    double marginLeftMm = 6.35;
    double marginTopMm = 6.35;
    double marginRightMm = 6.35;
    double marginBottomMm = 6.35;
    QString printJobName = QStringLiteral("Report");
    bool showPrintDialog = true;
};

// The report inside a sub-report: title once, detail per row, summary once.
class ChildReport {
public:
    Pipeline *pipeline = nullptr;
    std::unique_ptr<Band> TitleBand;
    std::unique_ptr<Band> DetailBand;
    std::unique_ptr<Band> SummaryBand;
};

// What shows generated pages on screen (the viewer).
class ScreenDevice {
public:
    virtual ~ScreenDevice() = default;
    virtual void beginPages() = 0;
    virtual void addPage(const Page &page) = 0;
    virtual void endPages() = 0;
};

// A banded report: header and footer on every page, detail once per row of the
// pipeline, summary once after the last row.
class Report {
public:
    explicit Report(QString name = QStringLiteral("Report"));
    ~Report();

    QString Name;
    PageSetup pageSetup;
    Pipeline *pipeline = nullptr;
    QString DeviceType = QStringLiteral("Screen"); // "Screen" or "Printer"
    std::function<void(Report &sender)> BeforePrint;

    std::unique_ptr<Band> HeaderBand;
    std::unique_ptr<Band> DetailBand;
    std::unique_ptr<Band> FooterBand;
    std::unique_ptr<Band> SummaryBand;

    // Any element of any band, sub-reports included; null when there is none.
    Element *FindElement(const QString &name) const;

    // One generation: the report's event, then the pages, each handed to `onPage` as it
    // is finished.
    QList<Page> Generate(const std::function<void(const Page &)> &onPage = {});

    // Generates for the device type: the screen device the viewer bound, or the printer.
    void PrintToDevices();
    // Generates and prints; false when the user cancelled the dialog or the printing.
    bool Print();

    QPrinter &printer();
    void setScreenDevice(ScreenDevice *device) { screen_ = device; }

private:
    std::unique_ptr<QPrinter> printer_;
    ScreenDevice *screen_ = nullptr;
};

// Writes pages to a PDF file of the pages' paper size, fonts embedded; throws on failure.
void WritePdf(const QList<Page> &pages, const QString &path, const QString &title = QString());

}
