#pragma once

// Display formats of the report's numbers, shared by the page, the CSV and the detail rows.
inline constexpr char kCountFormat[] = "#,0.0;-#,0.0";
inline constexpr char kReceivedFormat[] = "#,0;-#,0";
