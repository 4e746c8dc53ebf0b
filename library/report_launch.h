#pragma once

// Opens the R101 report window: modally after the server-clock check, or non-modally.
void LaunchReportWindow(bool modal);

// Releases every report window still open; the library is shutting down.
void ReleaseReportWindows();
