#pragma once

#include "reportengine/placement.h"
#include "reportengine/report.h"

#include <QDateTime>

namespace reportengine {

// Lays a report's bands out page by page over its pipeline, raising the events in order:
// the report's, then each band's as it is placed, the header of a page before its footer.
// Everything a run accumulates (sums, print time, pages) lives here, not in the model.
// A generation runs whole or a page at a time; between two steps nothing else may move
// the report's pipeline, and the report must outlive the steps (not the generator).
class PageGenerator : private Placement {
public:
    PageGenerator(Report &report, std::function<void(const Page &)> onPage);
    QList<Page> run();
    // Lays out until the next page is finished and handed to onPage (the summary's
    // sub-report may finish more than one); false once the last page is.
    bool step();

private:
    enum class Stage { Start, Rows, Done };
    void begin();
    void placeRow();
    void handOver();
    void startPage();
    void finishPage();
    void place(Band &band, Pipeline *rows, double left, double top);
    void placeLink(const Element &element, const MmRect &onPage);
    void placeSummary();
    void placeSubReport(const SubReport &sub, double top);
    bool fits(double height) const { return y_ + height <= bodyBottom_ + 1e-6; }
    double margin() const { return report_.pageSetup.marginLeftMm; }
    double bandHeight(const Band *band) const { return band ? band->Height : 0; }

    Page &page() override { return pages_.last(); }
    int pageNumber() const override { return static_cast<int>(pages_.size()); }
    QString fieldText(const QString &field, const QString &displayFormat) const override;
    const RunSums &sums() const override { return sums_; }
    QDateTime printedAt() const override { return printedAt_; }
    void placeText(const TextElement &text, const QString &value, const MmRect &onPage) override;
    void placeChildReport(const SubReport &sub) override { childReport_ = &sub; }

    Report &report_;
    std::function<void(const Page &)> onPage_;
    QList<Page> pages_;
    QList<const Element *> elements_;
    RunSums sums_;
    QDateTime printedAt_;
    Pipeline *rows_ = nullptr;
    const SubReport *childReport_ = nullptr;
    double y_ = 0;
    double bodyTop_ = 0;
    double bodyBottom_ = 0;
    bool pageOpen_ = false;
    Stage stage_ = Stage::Start;
    qsizetype finished_ = 0;
};

}
