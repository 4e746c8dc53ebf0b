#pragma once

#include "reportengine/elements.h"

#include <QDateTime>
#include <QHash>

namespace reportengine {

struct Page;

// The sums of one generation, by calculation; the model itself holds no run state.
class RunSums {
public:
    void add(const DBCalc &calc, double value) { sums_[&calc] += value; }
    double value(const DBCalc &calc) const { return sums_.value(&calc); }

private:
    QHash<const DBCalc *, double> sums_;
};

// What an element sees of the generation placing it.
class Placement {
public:
    virtual ~Placement() = default;
    virtual Page &page() = 0;
    virtual int pageNumber() const = 0;
    // The current row's value of `field` with a display format; empty outside a row.
    virtual QString fieldText(const QString &field, const QString &displayFormat) const = 0;
    virtual const RunSums &sums() const = 0;
    virtual QDateTime printedAt() const = 0;
    // Lays a text out on the page, sized and anchored as its element asks.
    virtual void placeText(const TextElement &text, const QString &value, const MmRect &onPage) = 0;
    // A child report to lay out after the band's own elements.
    virtual void placeChildReport(const SubReport &sub) = 0;
};

}
