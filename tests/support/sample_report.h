#pragma once

#include "reportengine/report.h"

#include <QList>
#include <QVariantMap>

// Rows held in a list, for reports of the tests' own.
class RowsPipeline : public reportengine::Pipeline {
public:
    QList<QVariantMap> rows;
    void First() override { at_ = 0; }
    void Next() override { ++at_; }
    bool Eof() const override { return at_ >= rows.size(); }
    QVariant value(const QString &field) const override { return Eof() ? QVariant() : rows[at_].value(field); }

private:
    qsizetype at_ = 0;
};

// A small report with the page geometry of a landscape list: header 46.567 mm,
// detail 4.763 mm, footer 4.233 mm on A4 landscape with 6.35 mm margins (30 rows a page),
// a summary with a sum and, when asked, a legend sub-report of `legendRows`.
struct SampleReport {
    explicit SampleReport(int rows, int legendRows = -1);
    RowsPipeline lots;
    RowsPipeline legend;
    reportengine::Report report;
    QStringList events;
};
