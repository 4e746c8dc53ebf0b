#pragma once

#include "reportengine/report.h"

// The design of ppRelatorio: A4 landscape, header, detail, footer and summary bands with
// every element under its own name, the 18 column slots and the legend sub-report.
// Positions in millimetres from each band's top-left corner.
void BuildResumoLayout(reportengine::Report &ppRelatorio, reportengine::Pipeline &ppBDEPipeline1,
                       reportengine::Pipeline &ppBDEPipeline3, const QString &shortDatePattern);

// The design width, in inches, of a slot frame (rtlbl, rtTxt or ppTot followed by the
// slot number); 0 for any other name.
float DesignSlotFrameWidth(const QString &name);

// What the report says of a day on which its line had no lots; its page is blank.
QString NoLotsText();

// What the page prints under slot n's caption, in the second heading row, where slot 4's
// caption heads the group of slots 4 to 6; empty for every other slot.
QString SlotSubCaption(int n);
