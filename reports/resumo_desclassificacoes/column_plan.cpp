/*
 * Lays out up to 18 count columns from the heading query, one heading per slot in row order. Frame
 * widths are reset first; then captions, visibility and the wider TOTAL slot are set while the
 * width of the origin columns is summed; last, frames are cut to the printable width, the origin
 * title is sized and its label centred. The order matters, since the later steps read widths that
 * the earlier ones leave.
 */
#include "resumo_desclassificacoes/resumo_desclassificacoes.h"
#include "resumo_desclassificacoes/resumo_layout.h"

using reportengine::Element;
using reportengine::Shape;

namespace {

const float kStandardSlotWidth = 0.4479f;
const float kTotalSlotWidth = 0.5429f;

// Slot frames looked up by family prefix and slot number; anything else is skipped.
Shape *slotFrame(const reportengine::Report &report, const char *family, int n)
{
    return dynamic_cast<Shape *>(report.FindElement(QLatin1String(family) + QString::number(n)));
}

// A frame that would end in the right margin, where printers cut it, ends at the edge of
// the printable width instead.
void keepWithinPrintableWidth(const reportengine::Report &report, Element *element)
{
    const reportengine::PageSetup &page = report.pageSetup;
    const double printableMm = page.paperWidthMm - page.marginLeftMm - page.marginRightMm;
    // Boxes are in millimetres while widths are set in inches. With 190 mm printable, a frame at
    // 180 mm that is 15 mm wide is cut to 10 mm.
    if (element && element->box().left + element->box().width > printableMm)
        element->SetWidth(reportengine::mmToInches(printableMm - element->box().left));
}

void setSlotVisible(const reportengine::Report &report, int n, bool visible)
{
    for (const char *family : {"lblMtv", "rtlbl", "rtTxt", "txtSigla", "ppTot", "txtTot"})
        if (Element *element = report.FindElement(QLatin1String(family) + QString::number(n)))
            element->Visible = visible;
}

}

void ResumoDesclassificacoes::MontaColunas()
{
    // Every run starts from the design widths: slots 10 to 18 at the standard width, and
    // slots 1 to 9 back from any "TOTAL" widening of an earlier run.
    for (int n = 1; n <= 18; ++n)
        for (const char *family : {"rtTxt", "rtlbl", "ppTot"})
            if (Shape *frame = slotFrame(ppRelatorio, family, n))
                frame->SetWidth(n >= 10 ? kStandardSlotWidth : DesignSlotFrameWidth(frame->Name));

    // Closed first so that the query runs again with the key of this run.
    Q_SiglasCabecalho.Close();
    BindRunKey(Q_SiglasCabecalho, key_);
    Q_SiglasCabecalho.Open();

    double originWidth = 0;
    Q_SiglasCabecalho.First();
    // Slots 1 to 9 show even without a heading; 10 to 18 wait for one.
    for (int n = 1; n <= 18; ++n)
        setSlotVisible(ppRelatorio, n, n <= 9);

    for (int n = 1; !Q_SiglasCabecalho.Eof(); ++n, Q_SiglasCabecalho.Next()) {
        const QString caption = Q_SiglasCabecalho.FieldByName(QStringLiteral("CABECALHO")).AsString();
        if (n >= 10 && n <= 18)
            setSlotVisible(ppRelatorio, n, true);
        if (n <= 18)
            if (auto *label = dynamic_cast<reportengine::Label *>(ppRelatorio.FindElement(QStringLiteral("lblMtv%1").arg(n))))
                label->Caption = caption;
        if (Q_SiglasCabecalho.FieldByName(QStringLiteral("TIPO_GRUPO")).AsString() != u"M") {
            if (Shape *header = slotFrame(ppRelatorio, "rtlbl", n)) {
                if (n == 8 || n == 9)
                    originWidth = header->Width();
                else if (n >= 10 && n <= 18)
                    originWidth += header->Width();
            }
        }
        if (caption == u"TOTAL") {
            for (const char *family : {"rtTxt", "ppTot"})
                if (Shape *frame = slotFrame(ppRelatorio, family, n))
                    frame->SetWidth(kTotalSlotWidth);
            if (Shape *header = slotFrame(ppRelatorio, "rtlbl", n)) {
                // The sum already holds the old header width, which is swapped for the new one: an
                // origin TOTAL in slots 10 to 18 adds a further 0.5429 - 0.4479 = 0.095 inch.
                originWidth -= header->Width();
                header->SetWidth(kTotalSlotWidth);
                originWidth += header->Width();
            }
        }
    }

    // Done after the loop, as the TOTAL widening can push a frame past the edge.
    for (int n = 1; n <= 18; ++n)
        for (const char *family : {"rtTxt", "rtlbl", "ppTot"})
            keepWithinPrintableWidth(ppRelatorio, slotFrame(ppRelatorio, family, n));

    Element *title = ppRelatorio.FindElement(QStringLiteral("ppTitProc"));
    Element *underTitle = ppRelatorio.FindElement(QStringLiteral("ppTipoCondenacoes"));
    Element *label = ppRelatorio.FindElement(QStringLiteral("ppLblProcedencia"));
    // The title is 1.5% narrower than its columns: 4 inches give 3.94.
    const double width = originWidth - originWidth * 1.5 / 100;
    title->SetWidth(static_cast<float>(width));
    underTitle->SetWidth(static_cast<float>(width));
    keepWithinPrintableWidth(ppRelatorio, title);
    keepWithinPrintableWidth(ppRelatorio, underTitle);
    // Reads the title's width after any cut, so the label is centred over what is printed.
    label->SetLeft(static_cast<float>(title->Left() + title->Width() / 2.0 - label->Width() / 2.0));
}
