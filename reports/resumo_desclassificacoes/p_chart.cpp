/*
 * Computes a p-chart in two passes: the first pools the days into one proportion, the second sets
 * each day's rate against limits around it. For 5 and 15 out of 100 each, p is 0.1 and the spread
 * 0.09, so the limits are 1 and 19 and neither day is above.
 */
#include "resumo_desclassificacoes/p_chart.h"

#include <algorithm>
#include <cmath>

PChart PChartOf(const QList<double> &counts, const QList<double> &received)
{
    double allCounts = 0, allReceived = 0;
    // Counts of a day without animals stay out of the centre too, as that day gets no rate.
    for (qsizetype d = 0; d < counts.size() && d < received.size(); ++d)
        if (received[d] > 0) {
            allCounts += counts[d];
            allReceived += received[d];
        }
    const double p = allReceived > 0 ? allCounts / allReceived : 0;
    const double variance = std::max(0.0, p * (1 - p)); // a count above its animals would make it negative
    PChart chart{100 * p, {}};
    for (qsizetype d = 0; d < received.size(); ++d) {
        PChartDay day;
        if (received[d] > 0 && d < counts.size()) {
            const double spread = 3 * std::sqrt(variance / received[d]);
            day.rate = 100 * counts[d] / received[d];
            day.upper = 100 * std::min(1.0, p + spread);
            day.lower = 100 * std::max(0.0, p - spread);
            day.above = *day.rate > *day.upper;
        }
        // An empty day is added as well, so days keeps the indexes of received.
        chart.days << day;
    }
    return chart;
}
