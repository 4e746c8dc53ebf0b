#pragma once

#include <QList>
#include <optional>

// One day of a p-chart, in carcasses per 100 animals received; a day without animals
// received has no rate and no limits.
struct PChartDay {
    std::optional<double> rate;
    std::optional<double> upper;
    std::optional<double> lower;
    bool above = false; // the rate is over the upper limit
};

struct PChart {
    double centre = 0; // per 100 animals received, of all the days together
    QList<PChartDay> days;
};

// The p-chart of `counts` out of `received`, day by day: the centre line is the period's own
// proportion, and each day's limits lie three standard deviations of a proportion of that
// day's animals about it, within 0 and 100.
PChart PChartOf(const QList<double> &counts, const QList<double> &received);
