#pragma once

#include <QString>

// `text` fit for a file name on Linux and Windows: what a name may not hold there (path
// separators, : * ? " < > |, control characters) made '-', and no dot or space at either end.
QString FileNameOf(QString text);
