#pragma once

#include "reportengine/report.h"

#include <QObject>
#include <QPrinter>

namespace reportengine {

// Prints a report on its printer: the print dialog first when the report's page set-up
// asks for it, then a new generation, with a progress dialog that can cancel. One printer
// belongs to each report (a child of it), so the choices made in the dialog stay for the
// next printing of the same report.
class ReportPrinter : public QObject {
    Q_OBJECT

public:
    // The printer of `report`, made on first use.
    static ReportPrinter &of(Report &report);

    QPrinter &printer() { return printer_; }
    // Generates and prints; false when the user cancelled the dialog or the printing.
    bool Print();

private:
    explicit ReportPrinter(Report &report);
    Report &report_;
    QPrinter printer_{QPrinter::HighResolution};
};

}
