#pragma once

#include <QByteArray>

struct ResumoTable;
struct ResumoPeriod;

// A run as an XLSX workbook: sheet "R101" holds what the CSV holds under the page's context
// (line, date, company, issue time), counts as numbers and the legend;
// sheet "Causas" ranks the day's causes with a Pareto chart.
QByteArray ResumoWorkbook(const ResumoTable &table);

// A period as an XLSX workbook: sheet "Período" with a row per day (the counts empty on a
// day without lots) and a chart of the main causes over the days, then each main cause's
// rate per 100 animals received with its p-chart limits and a chart of them; sheet "Causas"
// ranks the causes over the whole period.
QByteArray ResumoPeriodWorkbook(const ResumoPeriod &period);
