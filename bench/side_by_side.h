#pragma once

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

// Two pieces of work timed in turns, in CPU time of the process, and their ratio per round:
// a noisy machine slows both of a round alike, so the spread of the ratios shows what is left.
struct SideBySide {
    std::vector<double> subjectMs, referenceMs, ratios;
};

inline double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// `rounds` rounds of `subject` and `reference`, each first in every other round.
template <typename Subject, typename Reference>
SideBySide sideBySide(int rounds, Subject subject, Reference reference)
{
    SideBySide result;
    for (int round = 0; round < rounds; ++round) {
        double s = 0, r = 0;
        const auto time = [](auto &work) {
            const double start = cpuMs();
            work();
            return cpuMs() - start;
        };
        if (round % 2 == 0) {
            s = time(subject);
            r = time(reference);
        } else {
            r = time(reference);
            s = time(subject);
        }
        result.subjectMs.push_back(s);
        result.referenceMs.push_back(r);
        result.ratios.push_back(s / r);
    }
    return result;
}

// The value at fraction `q` (0 to 1) of `values` in order.
inline double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * (values.size() - 1) + 0.5)];
}

// "median (min, quartiles, max)" of `values`.
inline void printSpread(const char *name, const std::vector<double> &values, const char *unit)
{
    std::printf("  %-28s median %9.3f%s   min %9.3f  q1 %9.3f  q3 %9.3f  max %9.3f\n", name, quantile(values, 0.5), unit,
                quantile(values, 0), quantile(values, 0.25), quantile(values, 0.75), quantile(values, 1));
}

// Both times and the ratio with their spreads, and whether the median ratio meets `goal`.
inline void printSideBySide(const char *subject, const char *reference, const SideBySide &figures, double goal)
{
    printSpread(subject, figures.subjectMs, " ms");
    printSpread(reference, figures.referenceMs, " ms");
    printSpread("ratio", figures.ratios, "x ");
    const double median = quantile(figures.ratios, 0.5);
    std::printf("  goal: ratio <= %.1fx: %s (median %.2fx over %zu rounds)\n", goal, median <= goal ? "met" : "NOT met", median,
                figures.ratios.size());
}
