#pragma once

#include "reportengine/report.h"

class QWidget;

namespace reportengine {

// Prints a report: a new generation, then the print dialog when the report's page set-up
// asks for it, offering the pages made, and a progress dialog over the pages chosen that
// can cancel. A choice naming a page the report does not have is refused with an error
// before anything is printed. Every printing starts from the report's own settings (its
// paper and orientation, all pages, one copy, the default printer); nothing chosen in an
// earlier dialog carries over. Without a printer the report goes to Report.pdf in the
// documents folder, or in the home folder when there is no documents folder; a PDF file,
// that one or one chosen in the dialog, is written whole or not at all (WriteOutputFile). A print
// system that does not answer within a few seconds (under a wait cursor) cancels the
// printing with an error before anything is printed. False when the user cancelled the
// dialog or the printing. The dialogs belong to `parent`, so a window that closes its
// dialogs closes these too.
bool PrintReport(Report &report, QWidget *parent = nullptr);

}
