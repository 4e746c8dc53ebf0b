#pragma once

#include "reportengine/report.h"

#include <QDateTime>

namespace reportengine {

// Lays a report's bands out page by page over its pipeline, raising the events in order:
// the report's, then each band's as it is placed, the header of a page before its footer.
class PageGenerator {
public:
    PageGenerator(Report &report, std::function<void(const Page &)> onPage);
    QList<Page> run();

private:
    void startPage();
    void finishPage();
    void place(Band &band, Pipeline *rows, double left, double top);
    void placeSummary();
    void placeSubReport(SubReport &sub, double top);
    void placeText(const TextElement &text, const QString &value, double bandLeft, double top);
    QString textOf(const TextElement &element, Pipeline *rows) const;
    bool fits(double height) const { return y_ + height <= bodyBottom_ + 1e-6; }
    double margin() const { return report_.pageSetup.marginLeftMm; }
    double bandHeight(const Band *band) const { return band ? band->Height : 0; }

    Report &report_;
    std::function<void(const Page &)> onPage_;
    QList<Page> pages_;
    QList<DBCalc *> sums_;
    QDateTime printedAt_;
    double y_ = 0;
    double bodyTop_ = 0;
    double bodyBottom_ = 0;
    bool pageOpen_ = false;
};

}
