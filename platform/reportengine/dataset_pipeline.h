#pragma once

#include "reportengine/pipeline.h"

#include <functional>

namespace dataaccess {
class DataSet;
}

namespace reportengine {

// A pipeline over a dataset of the data-access layer.
class DataSetPipeline : public Pipeline {
public:
    DataSetPipeline(dataaccess::DataSet &dataSet, QString userName) : UserName(std::move(userName)), dataSet_(dataSet) {}

    QString UserName;
    // Called when the pipeline has moved to a row, before the row is read.
    std::function<void()> OnRecordPositionChange;

    void First() override;
    void Next() override;
    bool Eof() const override;
    QVariant value(const QString &field) const override;

private:
    void recordPositionChanged();

    dataaccess::DataSet &dataSet_;
};

}
