#include "reportengine/page_generator.h"

#include "reportengine/display_format.h"
#include "reportengine/text_measure.h"

#include <QLocale>

namespace reportengine {
namespace {

QList<DBCalc *> calculationsOf(const Report &report)
{
    QList<DBCalc *> sums;
    for (const Band *band : {report.HeaderBand.get(), report.DetailBand.get(), report.FooterBand.get(), report.SummaryBand.get()})
        if (band)
            for (const auto &element : band->elements())
                if (auto *calc = dynamic_cast<DBCalc *>(element.get()))
                    sums.append(calc);
    return sums;
}

double numberOf(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0;
}

// A picture's rectangle inside its box: as large as fits, proportions kept, centred.
MmRect fitted(const QImage &image, const MmRect &box)
{
    const double scale = std::min(box.width / image.width(), box.height / image.height());
    const double width = image.width() * scale, height = image.height() * scale;
    return {box.left + (box.width - width) / 2, box.top + (box.height - height) / 2, width, height};
}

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
    if (report_.BeforePrint)
        report_.BeforePrint(report_);
    sums_ = calculationsOf(report_);
    for (DBCalc *sum : sums_)
        sum->Value = 0;
    printedAt_ = QDateTime::currentDateTime();
    const PageSetup &setup = report_.pageSetup;
    bodyTop_ = setup.marginTopMm + bandHeight(report_.HeaderBand.get());
    bodyBottom_ = setup.paperHeightMm - setup.marginBottomMm - bandHeight(report_.FooterBand.get());

    Pipeline *rows = report_.pipeline;
    if (rows)
        rows->First();
    if (!rows || rows->Eof()) {
        pages_.append(Page{1, setup.paperWidthMm, setup.paperHeightMm, {}, {}, {}, {}});
        if (onPage_)
            onPage_(pages_.last());
        return pages_;
    }
    startPage();
    for (; !rows->Eof(); rows->Next()) {
        if (report_.DetailBand) {
            if (!fits(report_.DetailBand->Height)) {
                finishPage();
                startPage();
            }
            place(*report_.DetailBand, rows, margin(), y_);
            y_ += report_.DetailBand->Height;
        }
        for (DBCalc *sum : sums_)
            sum->Value += numberOf(rows->value(sum->DataField));
    }
    if (report_.SummaryBand)
        placeSummary();
    finishPage();
    return pages_;
}

void PageGenerator::startPage()
{
    const PageSetup &setup = report_.pageSetup;
    pages_.append(Page{static_cast<int>(pages_.size()) + 1, setup.paperWidthMm, setup.paperHeightMm, {}, {}, {}, {}});
    pageOpen_ = true;
    y_ = setup.marginTopMm;
    if (report_.HeaderBand)
        place(*report_.HeaderBand, report_.pipeline, margin(), y_);
    y_ = bodyTop_;
}

void PageGenerator::finishPage()
{
    if (!pageOpen_)
        return;
    if (report_.FooterBand)
        place(*report_.FooterBand, report_.pipeline, margin(), bodyBottom_);
    pageOpen_ = false;
    if (onPage_)
        onPage_(pages_.last());
}

void PageGenerator::place(Band &band, Pipeline *rows, double left, double top)
{
    if (band.BeforePrint)
        band.BeforePrint(band);
    Page &page = pages_.last();
    for (const auto &element : band.elements()) {
        if (!element->Visible)
            continue;
        const MmRect &box = element->box();
        const MmRect onPage{left + box.left, top + box.top, box.width, box.height};
        if (const auto *shape = dynamic_cast<const Shape *>(element.get())) {
            page.boxes.append({onPage, shape->fill, shape->border});
        } else if (const auto *line = dynamic_cast<const Line *>(element.get())) {
            page.lines.append({onPage.left, onPage.top, onPage.width, line->weightPoints});
        } else if (const auto *image = dynamic_cast<const Image *>(element.get())) {
            if (!image->Picture.isNull())
                page.images.append({fitted(image->Picture, onPage), image->Picture});
        } else if (const auto *text = dynamic_cast<const TextElement *>(element.get())) {
            placeText(*text, textOf(*text, rows), left, top);
        }
    }
}

QString PageGenerator::textOf(const TextElement &element, Pipeline *rows) const
{
    if (const auto *label = dynamic_cast<const Label *>(&element))
        return label->Caption;
    if (const auto *data = dynamic_cast<const DBText *>(&element))
        return rows ? formatValue(rows->value(data->DataField), data->DisplayFormat) : QString();
    if (const auto *calc = dynamic_cast<const DBCalc *>(&element))
        return formatValue(calc->Value, calc->DisplayFormat);
    const auto &variable = static_cast<const SystemVariable &>(element);
    if (variable.kind == SystemVariableKind::PageNumber)
        return QString::number(pages_.size());
    return printedAt_.toString(qtDateFormat(variable.datePattern)) + u' ' + printedAt_.toString(longTimeFormat());
}

// A self-sizing text, and a text wider than its fixed box, take the text's width and keep
// the box's edge on their alignment side (its centre when centred).
void PageGenerator::placeText(const TextElement &text, const QString &value, double bandLeft, double top)
{
    const MmRect &box = text.box();
    MmRect rect{bandLeft + box.left, top + box.top, box.width, box.height};
    const double width = textWidthMm(value, text.font);
    if (text.AutoSize || width > box.width) {
        if (text.alignment == Alignment::Right)
            rect.left += box.width - width;
        else if (text.alignment == Alignment::Center)
            rect.left += (box.width - width) / 2;
        rect.width = width;
    }
    pages_.last().texts.append({rect, value, text.font, text.alignment});
}

void PageGenerator::placeSummary()
{
    Band &summary = *report_.SummaryBand;
    SubReport *sub = nullptr;
    for (const auto &element : summary.elements())
        if (auto *candidate = dynamic_cast<SubReport *>(element.get()); candidate && candidate->Visible)
            sub = candidate;
    const double ownHeight = sub ? sub->box().top : summary.Height;
    if (!fits(ownHeight)) {
        finishPage();
        startPage();
    }
    place(summary, report_.pipeline, margin(), y_);
    if (sub)
        placeSubReport(*sub, y_ + sub->box().top);
    else
        y_ += summary.Height;
}

// A sub-report prints in one piece where it can: when it does not fit in the space left
// but fits on a page of its own, it starts on the next page; otherwise it continues over
// the following pages without repeating its title.
void PageGenerator::placeSubReport(SubReport &sub, double top)
{
    ChildReport &child = sub.Report();
    const int rows = rowCount(child.pipeline);
    const double titleHeight = bandHeight(child.TitleBand.get());
    const double detailHeight = bandHeight(child.DetailBand.get());
    const double whole = titleHeight + rows * detailHeight + bandHeight(child.SummaryBand.get());
    y_ = top;
    const double firstBlock = titleHeight + (rows > 0 ? detailHeight : 0);
    if ((!fits(whole) && whole <= bodyBottom_ - bodyTop_) || !fits(firstBlock)) {
        finishPage();
        startPage();
    }
    const double left = margin() + sub.box().left;
    auto placeChild = [&](Band *band) {
        if (!band)
            return;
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
