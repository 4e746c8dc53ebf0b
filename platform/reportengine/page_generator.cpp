/*
 * Turns a report's bands into finished pages, with y_ as the cursor that runs down the body
 * between bodyTop_ and bodyBottom_. begin reads the set-up and opens the first page, placeRow then
 * handles one pipeline row per call, and step repeats this until finished_ changes. Elements lay
 * themselves out through the Placement interface, which gives them the current row, the sums and
 * the last entry of pages_. So startPage must have opened a page before a band is placed, and
 * finishPage closes it with the footer and hands it on.
 */
#include "reportengine/page_generator.h"

#include "reportengine/display_format.h"
#include "reportengine/text_measure.h"

#include <QLocale>
#include <algorithm>

namespace reportengine {
namespace {

// The pointers stay owned by the bands, so elements must not be removed from them while a
// generation is under way.
QList<const Element *> elementsOf(const Report &report)
{
    QList<const Element *> elements;
    for (const Band *band : {report.HeaderBand.get(), report.DetailBand.get(), report.FooterBand.get(), report.SummaryBand.get()})
        if (band)
            for (const auto &element : band->elements())
                elements.append(element.get());
    return elements;
}

Page blankPage(int number, const PageSetup &setup)
{
    Page page;
    page.number = number;
    page.widthMm = setup.paperWidthMm;
    page.heightMm = setup.paperHeightMm;
    return page;
}

// Pipeline offers no size, so the rows are walked to the end and the pipeline is put back on its
// first row. A null pipeline counts as 0.
int rowCount(Pipeline *rows)
{
    int count = 0;
    if (!rows)
        return 0;
    for (rows->First(); !rows->Eof(); rows->Next())
        ++count;
    rows->First();
    return count;
}

}

PageGenerator::PageGenerator(Report &report, std::function<void(const Page &)> onPage)
    : report_(report), onPage_(std::move(onPage))
{
}

QList<Page> PageGenerator::run()
{
    while (step()) {
    }
    return pages_;
}

bool PageGenerator::step()
{
    // handOver raises finished_, so a change in it means that a page was completed. Once the stage
    // is Done the loop is skipped and further calls just return false.
    const qsizetype finished = finished_;
    while (stage_ != Stage::Done && finished_ == finished) {
        if (stage_ == Stage::Start)
            begin();
        else
            placeRow();
    }
    return stage_ != Stage::Done;
}

void PageGenerator::begin()
{
    // The event comes before anything is read from the report, so changes it makes to the set-up,
    // the bands or the pipeline still count.
    if (report_.BeforePrint)
        report_.BeforePrint(report_);
    elements_ = elementsOf(report_);
    printedAt_ = QDateTime::currentDateTime();
    const PageSetup &setup = report_.pageSetup;
    bodyTop_ = setup.marginTopMm + bandHeight(report_.HeaderBand.get());
    bodyBottom_ = setup.paperHeightMm - setup.marginBottomMm - bandHeight(report_.FooterBand.get());

    Pipeline *rows = report_.pipeline;
    if (rows)
        rows->First();
    // A missing pipeline and an empty one end alike: one blank page without header or footer,
    // still handed to the callback.
    if (!rows || rows->Eof()) {
        pages_.append(blankPage(1, setup));
        pages_.last().noData = true;
        handOver();
        stage_ = Stage::Done;
        return;
    }
    startPage();
    stage_ = Stage::Rows;
}

// One row, and after the last one the summary, so that the last page ends the generation.
void PageGenerator::placeRow()
{
    Pipeline *rows = report_.pipeline;
    if (report_.DetailBand) {
        // Tested once rather than in a loop, so a detail taller than the body is still placed on
        // the fresh page instead of turning pages forever. When the page turns here, the pipeline
        // already stands on the row that did not fit, while the sums reach only to the row before.
        if (!fits(report_.DetailBand->Height)) {
            finishPage();
            startPage();
        }
        place(*report_.DetailBand, rows, margin(), y_);
        y_ += report_.DetailBand->Height;
    }
    // The row joins the sums after its detail is placed, so sums read while placing the detail do
    // not hold it yet. The pipeline cannot be null here, as begin ends the run without one.
    for (const Element *element : elements_)
        element->addRow(sums_, *rows);
    rows->Next();
    if (!rows->Eof())
        return;
    if (report_.SummaryBand)
        placeSummary();
    finishPage();
    stage_ = Stage::Done;
}

void PageGenerator::handOver()
{
    ++finished_;
    if (onPage_)
        onPage_(pages_.last());
}

void PageGenerator::startPage()
{
    const PageSetup &setup = report_.pageSetup;
    pages_.append(blankPage(static_cast<int>(pages_.size()) + 1, setup));
    pageOpen_ = true;
    y_ = setup.marginTopMm;
    if (report_.HeaderBand)
        place(*report_.HeaderBand, report_.pipeline, margin(), y_);
    // The body starts at the height worked out in begin, whatever the header's elements took up.
    y_ = bodyTop_;
}

void PageGenerator::finishPage()
{
    if (!pageOpen_)
        return;
    if (report_.FooterBand)
        place(*report_.FooterBand, report_.pipeline, margin(), bodyBottom_);
    pageOpen_ = false;
    handOver();
}

void PageGenerator::place(Band &band, Pipeline *rows, double left, double top)
{
    if (band.BeforePrint)
        band.BeforePrint(band);
    // Set anew for each band because a page turn inside a sub-report places the footer and header
    // over the report's own rows. Clearing childReport_ leaves only a sub-report met in this band
    // for placeSummary to find.
    rows_ = rows;
    childReport_ = nullptr;
    for (const auto &element : band.elements()) {
        if (!element->Visible)
            continue;
        const MmRect &box = element->box();
        const MmRect onPage{left + box.left, top + box.top, box.width, box.height};
        element->place(*this, onPage);
        placeLink(*element, onPage);
    }
}

void PageGenerator::placeLink(const Element &element, const MmRect &onPage)
{
    if (!element.LinkKey)
        return;
    if (const QString key = element.LinkKey(*this); !key.isEmpty())
        pages_.last().links.append({onPage, key});
}

QString PageGenerator::fieldText(const QString &field, const QString &displayFormat) const
{
    return rows_ ? formatValue(rows_->value(field), displayFormat) : QString();
}

// A self-sizing text, and a text wider than its fixed box, take the text's width and keep
// the box's edge on their alignment side (its centre when centred).
void PageGenerator::placeText(const TextElement &text, const QString &value, const MmRect &onPage)
{
    MmRect rect = onPage;
    Font font = text.font;
    double width = textWidthMm(value, font);
    const double smallest = 4; // points: still legible on paper
    // Shrinks by a quarter point at a time and stops at the floor: from 4.1 points the next size
    // is max(4, 3.85) = 4, and the loop ends even if the text is still too wide.
    if (text.ShrinkToFit && !text.AutoSize)
        while (width > onPage.width && font.pointSize > smallest) {
            font.pointSize = std::max(smallest, font.pointSize - 0.25);
            width = textWidthMm(value, font);
        }
    // For a box at 10 mm, 20 mm wide, and a text of 30 mm, right alignment moves the left edge to
    // 0 so the right one stays at 30, centring moves it to 5, and left alignment keeps it at 10.
    if (text.AutoSize || width > onPage.width) {
        if (text.alignment == Alignment::Right)
            rect.left += onPage.width - width;
        else if (text.alignment == Alignment::Center)
            rect.left += (onPage.width - width) / 2;
        rect.width = width;
    }
    pages_.last().texts.append({rect, value, font, text.alignment});
}

void PageGenerator::placeSummary()
{
    Band &summary = *report_.SummaryBand;
    // Where growsFrom gives a height, only that much has to fit, since the sub-report turns pages
    // for itself.
    if (!fits(summary.growsFrom().value_or(summary.Height))) {
        finishPage();
        startPage();
    }
    place(summary, report_.pipeline, margin(), y_);
    // place does not move y_, so it is still the top of the summary band and the sub-report's
    // offset in the band can be added to it.
    if (const SubReport *sub = childReport_)
        placeSubReport(*sub, y_ + sub->box().top);
    else
        y_ += summary.Height;
}

// A sub-report prints in one piece where it can: when it does not fit in the space left
// but fits on a page of its own, it starts on the next page; otherwise it continues over
// the following pages without repeating its title.
void PageGenerator::placeSubReport(const SubReport &sub, double top)
{
    ChildReport &child = sub.Report();
    const int rows = rowCount(child.pipeline);
    const double titleHeight = bandHeight(child.TitleBand.get());
    const double detailHeight = bandHeight(child.DetailBand.get());
    const double whole = titleHeight + rows * detailHeight + bandHeight(child.SummaryBand.get());
    y_ = top;
    const double firstBlock = titleHeight + (rows > 0 ? detailHeight : 0);
    // With a body from 10 to 190 mm and y_ at 130, a sub-report of 100 mm would end at 230 but
    // fits in 180, so it moves to a new page. One of 300 mm fits on no page and starts here,
    // provided its title and first row fit, so that a title is not left alone at the foot.
    if ((!fits(whole) && whole <= bodyBottom_ - bodyTop_) || !fits(firstBlock)) {
        finishPage();
        startPage();
    }
    const double left = margin() + sub.box().left;
    auto placeChild = [&](Band *band) {
        if (!band)
            return;
        // Breaks between bands, never inside one; the report's own footer and header are placed
        // around the break.
        if (!fits(band->Height)) {
            finishPage();
            startPage();
        }
        place(*band, child.pipeline, left, y_);
        y_ += band->Height;
    };
    placeChild(child.TitleBand.get());
    if (child.pipeline)
        for (child.pipeline->First(); !child.pipeline->Eof(); child.pipeline->Next())
            placeChild(child.DetailBand.get());
    placeChild(child.SummaryBand.get());
}

}
