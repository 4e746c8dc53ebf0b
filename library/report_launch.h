#pragma once

// Opens the R101 report window: modally after the server-clock check, or non-modally.
void LaunchReportWindow(bool modal);

// Ends the dialogs of every report window, so that a modal launch returns; the library
// is shutting down from inside it.
void EndReportWindows();

// Whether a report window is inside a button's run or one of its dialogs: its own code is
// then still running below the caller, and releasing it would pull it from under that code.
bool ReportWindowsBusy();

// Releases every report window still open; the library is shutting down.
void ReleaseReportWindows();
