#pragma once

#include "reportengine/band.h"
#include "reportengine/page.h"
#include "reportengine/pipeline.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QIODevice;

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

enum class Device { Screen, Printer };

// A banded report: header and footer on every page, detail once per row of the
// pipeline, summary once after the last row. It is a QObject so that what shows or
// prints it can hold a guarded pointer to it and attach itself as a child.
class Report : public QObject {
public:
    explicit Report(QString name = QStringLiteral("Report"));
    ~Report() override;

    QString Name;
    PageSetup pageSetup;
    Pipeline *pipeline = nullptr;
    Device DeviceType = Device::Screen;
    // What a viewer's status line adds to the one blank page of a generation without rows.
    QString NoDataText;
    std::function<void(Report &sender)> BeforePrint;

    std::unique_ptr<Band> HeaderBand;
    std::unique_ptr<Band> DetailBand;
    std::unique_ptr<Band> FooterBand;
    std::unique_ptr<Band> SummaryBand;

    // Any element of any band, sub-reports included; null when there is none.
    Element *FindElement(const QString &name) const;

    // One whole generation: the report's event, then the pages (PageGenerator makes them
    // a page at a time).
    QList<Page> Generate();
};

// Sets a report's device for a scope and puts the previous one back however it ends.
class DeviceScope {
public:
    DeviceScope(Report &report, Device device) : report_(report), previous_(report.DeviceType) { report.DeviceType = device; }
    ~DeviceScope() { report_.DeviceType = previous_; }
    DeviceScope(const DeviceScope &) = delete;
    DeviceScope &operator=(const DeviceScope &) = delete;

private:
    Report &report_;
    Device previous_;
};

// Writes pages as a PDF document of the pages' paper size, fonts embedded, to `device`
// (open for writing); throws on failure. The caller decides how the bytes reach a file.
void WritePdf(const QList<Page> &pages, QIODevice &device, const QString &title = QString());

}
