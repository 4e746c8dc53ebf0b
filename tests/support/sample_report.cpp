/*
 * Builds a report over in-memory rows in which the four bands of the main report append their
 * names to `events` as they print, so a test can read back the printing order. The report keeps
 * pointers to this object's own `lots` and `legend`, and its callbacks capture `this`, so a
 * SampleReport must stay where it was built for as long as its report is used.
 */
#include "support/sample_report.h"

using namespace reportengine;

SampleReport::SampleReport(int rows, int legendRows)
{
    // Each V is 0.5, so the summary's total is half the row count: 3 rows print 1.5.
    for (int i = 1; i <= rows; ++i)
        lots.rows.append({{"N", i}, {"V", 0.5}});
    report.pipeline = &lots;
    report.pageSetup.showPrintDialog = false;
    report.BeforePrint = [this](Report &) { events << "report"; };

    const Font plain{"Arial", 8, false, false};
    report.HeaderBand = std::make_unique<Band>("header", 46.567);
    report.HeaderBand->add<Label>("title", MmRect{0, 10, 50, 5}, "Sample list", Font{"Arial", 14, true, false}, Alignment::Left);
    report.HeaderBand->BeforePrint = [this](Band &) { events << "header"; };

    report.DetailBand = std::make_unique<Band>("detail", 4.763);
    report.DetailBand->add<Shape>("cell", MmRect{0, 0, 20, 4.763});
    report.DetailBand->add<DBText>("number", MmRect{1, 0.8, 15, 3}, "N", plain, Alignment::Right, "#,0;-#,0");
    report.DetailBand->BeforePrint = [this](Band &) { events << "detail"; };

    report.FooterBand = std::make_unique<Band>("footer", 4.233);
    report.FooterBand->add<SystemVariable>("page", MmRect{270, 0.3, 10, 4}, SystemVariableKind::PageNumber, plain, Alignment::Right);
    report.FooterBand->BeforePrint = [this](Band &) { events << "footer"; };

    report.SummaryBand = std::make_unique<Band>("summary", 16.140);
    report.SummaryBand->add<DBCalc>("total", MmRect{1, 1, 20, 3}, "V", plain, Alignment::Right, "#,0.0;-#,0.0");
    report.SummaryBand->BeforePrint = [this](Band &) { events << "summary"; };

    // The default of -1 leaves the summary without a sub-report; 0 still adds one, over an empty
    // legend.
    if (legendRows < 0)
        return;
    for (int i = 1; i <= legendRows; ++i)
        legend.rows.append({{"CODE", QStringLiteral("C%1").arg(i)}});
    auto child = std::make_unique<ChildReport>();
    child->pipeline = &legend;
    child->TitleBand = std::make_unique<Band>("legendTitle", 14.552);
    child->TitleBand->add<Label>("legendCaption", MmRect{0.5, 1.8, 13, 3.8}, "Legend", Font{"Arial", 9, true, false}, Alignment::Left);
    child->DetailBand = std::make_unique<Band>("legendRow", 4.763);
    child->DetailBand->add<DBText>("legendCode", MmRect{1.5, 0.5, 10, 3.4}, "CODE", plain, Alignment::Left);
    child->SummaryBand = std::make_unique<Band>("legendEnd", 0);
    // The move empties `child`, so its pipeline and bands are set before this line.
    report.SummaryBand->add<SubReport>("legend", MmRect{0, 7.673, 284.3, 5.027}, std::move(child));
}
