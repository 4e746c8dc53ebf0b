#pragma once

#include <QDate>
#include <QString>
#include <functional>

struct DemoOptions {
    int days = 5;
    quint64 seed = 1;
    int lineOneLots = 0; // lots a day on line 1; 0 for its usual 40 to 60
};

struct DemoSummary {
    int days = 0;
    int lots = 0;
    int carcasses = 0;
    QDate busiestDay; // of line 1, the demo's main slaughter line
    int busiestDayLots = 0;
};

// Called after each day written: `day` of `days`.
using DemoProgress = std::function<void(int day, int days)>;

// A new suite database filled with a deterministic, realistic demo data set: the same
// seed and number of days give the same data, on the days up to today.
DemoSummary CreateDemoDatabase(const QString &path, const QString &rolePassword, const DemoOptions &options, const DemoProgress &progress);
