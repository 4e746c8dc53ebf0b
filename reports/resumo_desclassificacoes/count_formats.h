#pragma once

#include <QString>

// Display formats of the report's numbers, shared by the page, the CSV and the detail rows.
inline const QString kCountFormat = QStringLiteral("#,0.0;-#,0.0");
inline const QString kReceivedFormat = QStringLiteral("#,0;-#,0");
