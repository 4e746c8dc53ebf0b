#pragma once

// A write past a file-size limit fails with an error the command reports, instead of a
// signal ending the command half-way.
void KeepFileSizeLimitFromEndingTheProcess();

// Standard output carries files (a PDF, a CSV) byte for byte.
void WriteStandardOutputAsIs();

// The export and the trace lay out the report, which needs fonts but never a display:
// sets Qt up to draw into memory only.
void DrawWithoutDisplay();
