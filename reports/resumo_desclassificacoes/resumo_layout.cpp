/*
 * Builds the page design of the report in code. BuildResumoLayout creates the bands and has one
 * helper per band add the fixed elements; buildSlots then adds the numbered column slots to the
 * header, detail and summary together, taking each position from kSlots. The legend is a child
 * report of its own, placed in the summary band below the totals. Element and field names carry
 * the slot number (lblMtv4, COLUNA4), and ResumoTableOf looks the caption labels up by such a
 * name, so renaming them here breaks that lookup. DesignSlotFrameWidth reads the same table after
 * the build.
 */
#include "resumo_desclassificacoes/resumo_layout.h"

#include "resumo_desclassificacoes/cell_link.h"
#include "resumo_desclassificacoes/count_formats.h"
#include "reportengine/placement.h"

#include <QRegularExpression>

using namespace reportengine;

namespace {

const QColor kGrey(238, 238, 238);

Font arial(double size, bool bold = false, bool italic = false) { return Font{QStringLiteral("Arial"), size, bold, italic}; }

// One column slot: its column, its first-row header frame, and the boxes of its caption,
// value and total (left / width; the caption also top).
struct Slot {
    // Detail frames use columnWidth and summary frames totalsWidth, both from columnLeft. The two
    // widths differ only in slots 7 (23.548 and 23.283) and 9 (11.115 and 11.116).
    double columnLeft, columnWidth, totalsWidth;
    // Slot 4's header frame is wider than its column because it spans the group: 84.665 + 53.714 =
    // 138.379, about where slot 7 starts. Slot 6 therefore has width 0, and slot 5's frame goes
    // into the second heading row.
    double headerLeft, headerWidth; // 0 width: no first-row frame of its own
    double captionLeft, captionTop, captionWidth, captionHeight;
    // Handed to the caption label inverted, as its last constructor argument; true for slots 1 to
    // 7.
    bool captionFixed;
    // Values and totals are right-aligned, so it is the right edges of the two boxes that must
    // agree, not the left ones. In slot 9 both end at 182.316: 174.378 + 7.938 and 174.128 +
    // 8.188.
    double valueLeft, valueWidth;
    double totalLeft, totalWidth;
};

// Slot n is entry n - 1. The bound 18 is also written out in buildSlots, DesignSlotFrameWidth and
// ResumoTableOf, so a change in the number of slots has to reach those places too. Neighbouring
// frames overlap slightly to share one border: slot 1 ends at 42.326 + 10.052 = 52.378, past slot
// 2's left edge at 52.114.
const Slot kSlots[18] = {
    {42.326, 10.052, 10.052, 42.326, 10.052, 43.119, 37.835, 8.467, 2.910, true, 43.119, 8.202, 43.125, 8.202},
    {52.114, 17.460, 17.460, 52.114, 17.725, 52.643, 37.835, 16.668, 2.910, true, 58.724, 8.202, 58.724, 8.202},
    {69.309, 15.610, 15.610, 69.574, 15.345, 70.368, 37.835, 14.023, 2.910, true, 74.868, 8.202, 74.872, 8.202},
    {84.666, 15.081, 15.081, 84.665, 53.714, 108.936, 37.835, 6.262, 2.963, true, 88.106, 9.790, 88.106, 9.790},
    {99.478, 21.439, 21.439, 99.482, 21.438, 100.012, 42.598, 20.115, 2.910, true, 110.331, 8.202, 110.331, 8.202},
    {120.650, 17.724, 17.724, 0, 0, 120.645, 42.602, 16.932, 2.963, true, 127.526, 8.202, 127.526, 8.202},
    {138.377, 23.548, 23.283, 138.377, 23.548, 138.112, 37.835, 23.548, 2.910, true, 143.939, 15.357, 143.950, 15.346},
    {161.675, 11.377, 11.377, 161.675, 11.377, 162.737, 37.835, 8.467, 2.910, false, 163.001, 8.202, 163.015, 8.188},
    {173.052, 11.115, 11.116, 173.052, 11.115, 175.172, 37.835, 7.144, 2.910, false, 174.378, 7.938, 174.128, 8.188},
    {183.904, 11.377, 11.377, 183.904, 11.377, 185.227, 37.835, 8.467, 2.910, false, 185.491, 8.202, 185.505, 8.188},
    {195.016, 11.377, 11.377, 195.016, 11.377, 196.339, 37.835, 8.467, 2.910, false, 196.604, 8.202, 196.602, 8.188},
    {206.129, 11.377, 11.377, 206.129, 11.377, 207.452, 37.835, 8.467, 2.910, false, 207.716, 8.202, 207.718, 8.188},
    {217.241, 11.377, 11.377, 217.241, 11.377, 218.829, 37.835, 8.467, 2.910, false, 219.093, 8.202, 219.096, 8.188},
    {228.354, 11.377, 11.377, 228.354, 11.377, 229.677, 37.835, 8.467, 2.910, false, 229.941, 8.202, 229.947, 8.188},
    {239.466, 11.377, 11.377, 239.466, 11.377, 240.789, 37.835, 8.467, 2.910, false, 241.054, 8.202, 241.056, 8.188},
    {250.579, 11.377, 11.377, 250.579, 11.377, 252.166, 37.835, 8.467, 2.910, false, 252.431, 8.202, 252.437, 8.188},
    {261.691, 11.905, 11.905, 261.691, 11.905, 263.543, 37.835, 8.467, 2.910, false, 263.808, 8.202, 263.811, 8.188},
    {273.333, 11.377, 11.377, 273.333, 11.377, 275.185, 37.835, 8.467, 2.910, false, 275.450, 8.202, 275.449, 8.188},
};

// The rows overlap in the same way as the columns: the first ends at 37.041 + 4.763 = 41.804,
// while the second starts at 41.539.
const double kFirstHeadingRowTop = 37.041, kFirstHeadingRowHeight = 4.763;
const double kSecondHeadingRowTop = 41.539, kSecondHeadingRowHeight = 5.027;
const double kRowHeight = 4.763;

// The text a caption label holds right after the build. Slots 5 and 6 start with their own words;
// the others start with one common text, so what they finally show depends on Caption being
// assigned later.
QString designCaption(int n)
{
    if (n == 5)
        return QStringLiteral("Não Apreendidas");
    if (n == 6)
        return QStringLiteral("Condenações");
    return QStringLiteral("lblMtv1");
}

// Returns the new shape so that the caller can set its fill or LinkKey in the same statement.
Shape &frame(Band &band, const QString &name, const MmRect &box) { return band.add<Shape>(name, box); }

// Adds the parts of the header that do not depend on a slot: the title block, the group headings,
// the three fixed columns at the left and the grey strip of the second heading row. The slots' own
// frames and captions come later, from buildSlots, and have to fit between these boxes.
void buildHeader(Band &header)
{
    header.add<Image>(QStringLiteral("ppImage1"), MmRect{0, 1.058, 48.948, 16.404});
    header.add<Label>(QStringLiteral("ppLabel1"), MmRect{162.719, 12.700, 119.592, 5.821},
                      QStringLiteral("Resumo Desclassificações Rastreabilidade"), arial(14, true), Alignment::Right);
    header.add<Shape>(QStringLiteral("ppShape30"), MmRect{0, 19.050, 284.300, 9.790});
    header.add<Shape>(QStringLiteral("ppShape31"), MmRect{272.257, 22.225, 11.113, 6.350}, kGrey, false);
    header.add<Label>(QStringLiteral("ppLabel5"), MmRect{9.525, 20.373, 24.871, 3.440}, QStringLiteral("Linha Produção:"),
                      arial(8, true), Alignment::Right, false);
    header.add<DBText>(QStringLiteral("ppDBText6"), MmRect{35.983, 20.373, 105.304, 3.440}, QStringLiteral("LINHA_PRODUCAO"),
                       arial(8), Alignment::Left);
    header.add<Label>(QStringLiteral("ppLabel12"), MmRect{12.700, 24.342, 21.696, 3.440}, QStringLiteral("Data do Abate:"),
                      arial(8, true), Alignment::Right);
    header.add<DBText>(QStringLiteral("ppDBText10"), MmRect{35.983, 24.342, 34.660, 3.440}, QStringLiteral("P_DATA_ABATE"),
                       arial(8), Alignment::Left, QStringLiteral("dd/mm/yyyy"));
    header.add<DBText>(QStringLiteral("ppDBText21"), MmRect{200.934, 23.813, 70.000, 3.704}, QStringLiteral("SIF"),
                       arial(8, false, true), Alignment::Right, QString(), true);
    header.add<Label>(QStringLiteral("ppLabel25"), MmRect{272.786, 23.283, 10.583, 4.763}, QStringLiteral("R101"),
                      arial(11, true), Alignment::Right);
    // Spans the Recebidos and Habilitação columns, 11.377 to 42.591; the Lote column has no group
    // heading above it.
    header.add<Shape>(QStringLiteral("ppShape1"), MmRect{11.377, 31.750, 31.214, 5.556}, kGrey);
    header.add<Label>(QStringLiteral("ppLabel6"), MmRect{22.222, 33.073, 9.525, 2.910}, QStringLiteral("Animais"), arial(7, true),
                      Alignment::Center);
    // Heads slots 1 to 8: it ends at 42.065 + 130.969 = 173.034, where slot 9 begins. If slot
    // positions change, this box and the next group's must move with them.
    header.add<Shape>(QStringLiteral("ppTituloDesclass"), MmRect{42.065, 31.750, 130.969, 5.556}, kGrey);
    header.add<Label>(QStringLiteral("ppLblDesclassificacoes"), MmRect{84.137, 33.073, 29.104, 2.910},
                      QStringLiteral("Desclassificações"), arial(7, true), Alignment::Center, false);
    // Heads slots 9 to 18, from 173.038 to 284.692.
    header.add<Shape>(QStringLiteral("ppTitProc"), MmRect{173.038, 31.750, 111.654, 5.556}, kGrey);
    header.add<Label>(QStringLiteral("ppLblProcedencia"), MmRect{196.586, 33.073, 25.658, 2.910},
                      QStringLiteral("Total por Habilitação"), arial(7, true), Alignment::Center, false);
    header.add<Shape>(QStringLiteral("ppShape4"), MmRect{0, 37.041, 11.642, 4.763});
    header.add<Label>(QStringLiteral("ppLabel10"), MmRect{1.323, 37.835, 7.673, 2.921}, QStringLiteral("Lote"), arial(7, true),
                      Alignment::Center);
    header.add<Shape>(QStringLiteral("ppShape5"), MmRect{11.377, 37.041, 14.817, 4.763});
    header.add<Label>(QStringLiteral("ppLabel11"), MmRect{12.435, 37.835, 12.319, 2.921}, QStringLiteral("Recebidos"),
                      arial(7, true), Alignment::Left);
    header.add<Shape>(QStringLiteral("ppShape6"), MmRect{25.929, 37.041, 16.662, 4.763});
    header.add<Label>(QStringLiteral("ppLabel13"), MmRect{27.513, 37.835, 12.965, 2.910}, QStringLiteral("Habilitação"),
                      arial(7, true), Alignment::Left);
    // The grey strip of the second heading row is made of several shapes that follow the column
    // borders. It leaves 99.747 to 120.652 open, and slot 5's frame from buildSlots fills that
    // gap.
    header.add<Shape>(QStringLiteral("ppShape9"), MmRect{0, 41.539, 42.591, 5.027}, kGrey);
    header.add<Shape>(QStringLiteral("ppShape12"), MmRect{42.330, 41.539, 42.613, 5.027}, kGrey);
    header.add<Shape>(QStringLiteral("ppShape8"), MmRect{84.666, 41.539, 15.081, 5.027}, kGrey);
    // The words come from SlotSubCaption, which ResumoTableOf also uses for its columns, so the
    // page and the table name slot 4 alike.
    header.add<Label>(QStringLiteral("ppLabel8"), MmRect{86.258, 42.332, 12.431, 3.175}, SlotSubCaption(4),
                      arial(7, true), Alignment::Center, false);
    header.add<Shape>(QStringLiteral("ppShape10"), MmRect{120.652, 41.539, 17.727, 5.027}, kGrey);
    header.add<Shape>(QStringLiteral("ppShape11"), MmRect{138.377, 41.539, 34.675, 5.027}, kGrey);
    header.add<Shape>(QStringLiteral("ppTipoCondenacoes"), MmRect{173.038, 41.539, 111.654, 5.027}, kGrey);
}

// Lays out the fixed cells of one lot's row. The frames repeat the left edges and widths of the
// Lote, Recebidos and Habilitação frames in buildHeader, and the two sets must be changed together
// to keep the vertical rules continuous.
void buildDetail(Band &detail)
{
    detail.add<Shape>(QStringLiteral("ppShape27"), MmRect{0, 0, 11.642, kRowHeight});
    detail.add<DBText>(QStringLiteral("ppDBText1"), MmRect{1.323, 0.794, 8.731, 2.910}, QStringLiteral("LOTE"), arial(7), Alignment::Left);
    detail.add<Shape>(QStringLiteral("ppShape28"), MmRect{11.377, 0, 14.817, kRowHeight});
    detail.add<DBText>(QStringLiteral("ppDBText2"), MmRect{13.228, 0.794, 11.113, 2.879}, QStringLiteral("TOTAL_RECEBIDO"), arial(7),
                       Alignment::Right, kReceivedFormat);
    detail.add<Shape>(QStringLiteral("ppShape29"), MmRect{25.929, 0, 16.662, kRowHeight});
    detail.add<DBText>(QStringLiteral("ppDBText3"), MmRect{26.988, 0.794, 14.546, 2.879}, QStringLiteral("DESTINO"), arial(7),
                       Alignment::Left);
}

// Adds the footer line with the user, the time of issue and the page number. The user's name is
// read from the USUARIO field of the data, which the main statement repeats on each lot row.
void buildFooter(Band &footer, const QString &shortDatePattern)
{
    footer.add<Line>(QStringLiteral("ppLine1"), MmRect{0, 0, 284.300, 0.529}, 0.75);
    footer.add<Label>(QStringLiteral("ppLabel2"), MmRect{0, 0.529, 48.154, 4.233}, QStringLiteral("VALDORNE Software"),
                      Font{QStringLiteral("Verdana"), 9, false, false}, Alignment::Left);
    footer.add<Label>(QStringLiteral("ppLabel9"), MmRect{107.950, 0.529, 13.081, 4.022}, QStringLiteral("Usuário:"), arial(10),
                      Alignment::Left);
    footer.add<DBText>(QStringLiteral("ppDBText7"), MmRect{121.973, 0.529, 39.688, 3.969}, QStringLiteral("USUARIO"), arial(10),
                       Alignment::Left);
    footer.add<Label>(QStringLiteral("ppLabel3"), MmRect{213.255, 0.265, 14.552, 3.969}, QStringLiteral("Emissão:"), arial(10),
                      Alignment::Left);
    auto &issued = footer.add<SystemVariable>(QStringLiteral("ppSystemVariable1"), MmRect{229.659, 0.265, 33.867, 3.969},
                                              SystemVariableKind::PrintDateTime, arial(10), Alignment::Left);
    // The issue time follows the pattern the caller passes in, unlike the slaughter date in the
    // header, whose dd/mm/yyyy is fixed.
    issued.datePattern = shortDatePattern;
    footer.add<Label>(QStringLiteral("ppLabel4"), MmRect{265.642, 0.265, 8.202, 4.233}, QStringLiteral("Pag.:"), arial(10),
                      Alignment::Left);
    footer.add<SystemVariable>(QStringLiteral("ppSystemVariable3"), MmRect{275.167, 0.265, 8.202, 4.233},
                               SystemVariableKind::PageNumber, arial(10), Alignment::Right);
}

// Adds the fixed cells of the totals row, at the same left edges as in buildDetail. Only the
// animals received are totalled here; the totals of the slots are added by buildSlots.
void buildSummary(Band &summary)
{
    summary.add<Shape>(QStringLiteral("ppShape2"), MmRect{0, 0, 11.642, kRowHeight});
    summary.add<Label>(QStringLiteral("ppLabel7"), MmRect{1.324, 1.058, 8.730, 2.910}, QStringLiteral("TOTAL"), arial(7, true),
                       Alignment::Left);
    summary.add<Shape>(QStringLiteral("ppShape3"), MmRect{11.377, 0, 14.817, kRowHeight});
    // The totals of a day of many lots may be wider than their boxes: they shrink to keep off the frames.
    summary.add<DBCalc>(QStringLiteral("ppDBCalc1"), MmRect{14.023, 1.058, 10.319, 2.921}, QStringLiteral("TOTAL_RECEBIDO"),
                        arial(7, true), Alignment::Right, kReceivedFormat)
        .ShrinkToFit = true;
    // Stays empty: the destination column has nothing to total, but its frame keeps the row
    // closed.
    summary.add<Shape>(QStringLiteral("ppShape7"), MmRect{25.929, 0, 16.662, kRowHeight});
}

// Adds the elements of each slot to the three bands in one pass, so that heading, value and total
// of slot n share one table entry and one field, COLUNAn.
void buildSlots(Band &header, Band &detail, Band &summary)
{
    for (int n = 1; n <= 18; ++n) {
        const Slot &s = kSlots[n - 1];
        const QString number = QString::number(n);
        // Slot 5 stands under slot 4's wide frame and gets its grey frame in the second heading
        // row. Slot 6 gets no rtlbl frame at all, as its header width is 0; the fixed strip of
        // buildHeader already draws the cell behind its caption.
        if (n == 5)
            frame(header, QStringLiteral("rtlbl5"), {s.headerLeft, kSecondHeadingRowTop, s.headerWidth, kSecondHeadingRowHeight}).fill = kGrey;
        else if (s.headerWidth > 0)
            frame(header, QStringLiteral("rtlbl") + number, {s.headerLeft, kFirstHeadingRowTop, s.headerWidth, kFirstHeadingRowHeight});
        // The caption's top comes from the table: 37.835 puts it in the first heading row, 42.598
        // and 42.602 put slots 5 and 6 in the second.
        header.add<Label>(QStringLiteral("lblMtv") + number, MmRect{s.captionLeft, s.captionTop, s.captionWidth, s.captionHeight},
                          designCaption(n), arial(7, true), Alignment::Center, !s.captionFixed);
        // Every count cell links to the items behind it: its lot's, or every lot's on the totals row.
        frame(detail, QStringLiteral("rtTxt") + number, {s.columnLeft, 0, s.columnWidth, kRowHeight}).LinkKey =
            [n](const Placement &row) { return CellLinkKey(row.fieldText(QStringLiteral("ID_LOTE_ABATE"), QStringLiteral("0")), n); };
        // The field is chosen by slot number, not by position among the visible columns, so hiding
        // a slot does not shift the values of the others.
        detail.add<DBText>(QStringLiteral("txtSigla") + number, MmRect{s.valueLeft, 0.794, s.valueWidth, 2.910},
                           QStringLiteral("COLUNA") + number, arial(7), Alignment::Right, kCountFormat);
        // The totals cell needs no lot, so its key is made from the slot number alone. Both link
        // functions capture n by value because they are called after this loop has ended.
        frame(summary, QStringLiteral("ppTot") + number, {s.columnLeft, 0, s.totalsWidth, kRowHeight}).LinkKey =
            [n](const Placement &) { return TotalsCellLinkKey(n); };
        summary.add<DBCalc>(QStringLiteral("txtTot") + number, MmRect{s.totalLeft, 1.051, s.totalWidth, 2.908},
                            QStringLiteral("COLUNA") + number, arial(7), Alignment::Right, kCountFormat)
            .ShrinkToFit = true;
    }
}

// Builds the list of origin codes and descriptions printed below the totals. It runs on its own
// pipeline, separate from the lots', and keeps only that pipeline's address, so the pipeline must
// outlive the report.
std::unique_ptr<ChildReport> buildLegend(Pipeline &rows)
{
    auto legend = std::make_unique<ChildReport>();
    legend->pipeline = &rows;
    // The height is where the grey heading frame ends, 7.144 + 7.408 = 14.552, so the first legend
    // row follows it without a gap.
    legend->TitleBand = std::make_unique<Band>(QStringLiteral("ppTitleBand2"), 14.552);
    Band &title = *legend->TitleBand;
    title.add<Label>(QStringLiteral("ppLabel17"), MmRect{0.529, 1.852, 13.123, 3.810}, QStringLiteral("Legenda"), arial(9, true),
                     Alignment::Left);
    title.add<Shape>(QStringLiteral("ppShape13"), MmRect{0.265, 7.144, 148.432, 7.408}, kGrey);
    // A sliver 0.265 wide that separates the two headings, at the left edge of the description
    // frame in the rows below.
    title.add<Shape>(QStringLiteral("ppShape15"), MmRect{14.288, 7.144, 0.265, 7.408}, kGrey);
    title.add<Label>(QStringLiteral("ppLabel20"), MmRect{1.323, 9.790, 11.113, 3.440}, QStringLiteral("Sigla"), arial(8),
                     Alignment::Right, false);
    title.add<Label>(QStringLiteral("ppLabel15"), MmRect{16.669, 9.790, 12.615, 3.260}, QStringLiteral("Descrição"), arial(8),
                     Alignment::Left);
    legend->DetailBand = std::make_unique<Band>(QStringLiteral("ppDetailBand3"), kRowHeight);
    Band &detail = *legend->DetailBand;
    detail.add<Shape>(QStringLiteral("ppShape17"), MmRect{0.265, 0, 14.552, kRowHeight});
    detail.add<Shape>(QStringLiteral("ppShape19"), MmRect{14.288, 0, 134.409, kRowHeight});
    detail.add<DBText>(QStringLiteral("ppDBText9"), MmRect{1.588, 0.529, 10.848, 3.440}, QStringLiteral("SIGLA"), arial(8), Alignment::Right);
    detail.add<DBText>(QStringLiteral("ppDBText8"), MmRect{16.669, 0.529, 128.852, 3.440}, QStringLiteral("DESCRICAO"), arial(8),
                       Alignment::Left);
    legend->SummaryBand = std::make_unique<Band>(QStringLiteral("ppSummaryBand2"), 0);
    return legend;
}

}

// Each band must exist before its helper is called, since the helpers take references to the
// bands. Calling this again replaces the bands, and pointers to elements of the former ones are
// then no longer valid. The report keeps the address of the pipeline, not a copy of it.
void BuildResumoLayout(Report &ppRelatorio, Pipeline &ppBDEPipeline1, Pipeline &ppBDEPipeline3, const QString &shortDatePattern)
{
    ppRelatorio.pipeline = &ppBDEPipeline1;
    ppRelatorio.pageSetup = PageSetup{};
    ppRelatorio.NoDataText = NoLotsText();
    // Just covers the second heading row, which ends at 41.539 + 5.027 = 46.566.
    ppRelatorio.HeaderBand = std::make_unique<Band>(QStringLiteral("ppHeaderBand1"), 46.567);
    ppRelatorio.DetailBand = std::make_unique<Band>(QStringLiteral("ppDetailBand1"), kRowHeight);
    ppRelatorio.FooterBand = std::make_unique<Band>(QStringLiteral("ppFooterBand1"), 4.233);
    ppRelatorio.SummaryBand = std::make_unique<Band>(QStringLiteral("ppSummaryBand1"), 16.140);
    buildHeader(*ppRelatorio.HeaderBand);
    buildDetail(*ppRelatorio.DetailBand);
    buildFooter(*ppRelatorio.FooterBand, shortDatePattern);
    buildSummary(*ppRelatorio.SummaryBand);
    buildSlots(*ppRelatorio.HeaderBand, *ppRelatorio.DetailBand, *ppRelatorio.SummaryBand);
    // Starts at 7.673, below the totals row that ends at 4.763. The child report is handed over by
    // unique_ptr, so the sub-report element takes ownership of it.
    ppRelatorio.SummaryBand->add<SubReport>(QStringLiteral("ppSubReport2"), MmRect{0, 7.673, 284.300, 5.027},
                                            buildLegend(ppBDEPipeline3));
}

QString NoLotsText() { return QStringLiteral("a linha não teve lotes nesse dia"); }

QString SlotSubCaption(int n) { return n == 4 ? QStringLiteral("Sequestro") : QString(); }

// Splits the name into frame family and slot number and converts the matching width of kSlots from
// millimetres. "rtTxt7" gives 23.548 mm, about 0.927 inches, and "ppTot7" gives 23.283 mm, about
// 0.917. "rtlbl6" is a well-formed name but still gives 0, because slot 6 has no header frame of
// its own.
float DesignSlotFrameWidth(const QString &name)
{
    static const QRegularExpression slotFrame(QStringLiteral("^(rtlbl|rtTxt|ppTot)(\\d+)$"));
    const auto m = slotFrame.match(name);
    // A name that does not match and a number too large for an int both become 0 here, and the
    // range check below turns them away before the table is indexed.
    const int n = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (n < 1 || n > 18)
        return 0;
    const Slot &s = kSlots[n - 1];
    const QString family = m.captured(1);
    return mmToInches(family == u"rtlbl" ? s.headerWidth : family == u"rtTxt" ? s.columnWidth : s.totalsWidth);
}
