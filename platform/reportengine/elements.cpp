/*
 * Puts each kind of element on the page being generated. Texts share one path: TextElement::place
 * asks the subclass for its text and hands it to Placement, while shapes, lines and pictures
 * append to the page's own lists. Elements are const while they print, so a DBCalc keeps its total
 * in RunSums, under itself as key: addRow feeds it and text reads it.
 */
#include "reportengine/elements.h"

#include "reportengine/band.h"
#include "reportengine/display_format.h"
#include "reportengine/page.h"
#include "reportengine/pipeline.h"
#include "reportengine/placement.h"
#include "reportengine/report.h"

namespace reportengine {
namespace {

double numberOf(const QVariant &value)
{
    // A field that is no number adds 0 to a sum.
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0;
}

// A picture's rectangle inside its box: as large as fits, proportions kept, centred.
MmRect fitted(const QImage &image, const MmRect &box)
{
    // The tighter side decides: a 400 x 200 picture in a 40 x 40 box scales by 0.1 to 40 x 20, 10
    // below the top. The picture must not be null, as its zero size would be a divisor;
    // Image::place sees to that.
    const double scale = std::min(box.width / image.width(), box.height / image.height());
    const double width = image.width() * scale, height = image.height() * scale;
    return {box.left + (box.width - width) / 2, box.top + (box.height - height) / 2, width, height};
}

}

void TextElement::place(Placement &placement, const MmRect &onPage) const { placement.placeText(*this, text(placement), onPage); }

QString DBText::text(const Placement &placement) const { return placement.fieldText(DataField, DisplayFormat); }

QString DBCalc::text(const Placement &placement) const { return formatValue(placement.sums().value(*this), DisplayFormat); }

void DBCalc::addRow(RunSums &sums, const Pipeline &rows) const { sums.add(*this, numberOf(rows.value(DataField))); }

QString SystemVariable::text(const Placement &placement) const
{
    if (kind == SystemVariableKind::PageNumber)
        return QString::number(placement.pageNumber());
    // Read once, so that date and time are of the same moment.
    const QDateTime at = placement.printedAt();
    return at.toString(qtDateFormat(datePattern)) + u' ' + at.toString(longTimeFormat());
}

void Shape::place(Placement &placement, const MmRect &onPage) const { placement.page().boxes.append({onPage, fill, border}); }

void Line::place(Placement &placement, const MmRect &onPage) const
{
    placement.page().lines.append({onPage.left, onPage.top, onPage.width, weightPoints});
}

void Image::place(Placement &placement, const MmRect &onPage) const
{
    if (!Picture.isNull())
        placement.page().images.append({fitted(Picture, onPage), Picture});
}

SubReport::SubReport(QString name, const MmRect &box, std::unique_ptr<ChildReport> report)
    : Element(std::move(name), box), report_(std::move(report))
{
}

// Defined here because destroying the unique_ptr needs the complete ChildReport, which the header
// only declares.
SubReport::~SubReport() = default;

void SubReport::place(Placement &placement, const MmRect &) const { placement.placeChildReport(*this); }

Element *SubReport::find(const QString &name)
{
    if (Name == name)
        return this;
    // A child report may lack some of these bands. The first match wins, and nested sub-reports
    // are searched through Band::find.
    for (const Band *band : {report_->TitleBand.get(), report_->DetailBand.get(), report_->SummaryBand.get()})
        if (Element *found = band ? band->find(name) : nullptr)
            return found;
    return nullptr;
}

}
