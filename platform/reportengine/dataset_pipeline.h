#pragma once

#include "reportengine/pipeline.h"

namespace dataaccess {
class DataSet;
}

namespace reportengine {

// A pipeline over a dataset of the data-access layer.
class DataSetPipeline : public Pipeline {
public:
    DataSetPipeline(dataaccess::DataSet &dataSet, QString userName) : UserName(std::move(userName)), dataSet_(dataSet) {}

    QString UserName;

    void First() override;
    void Next() override;
    bool Eof() const override;
    QVariant value(const QString &field) const override;

private:
    dataaccess::DataSet &dataSet_;
};

}
