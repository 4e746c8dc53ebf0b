#pragma once

#include "reportengine/pipeline.h"

#include <QHash>
#include <functional>
#include <utility>

namespace dataaccess {
class DataSet;
class Field;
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
    const dataaccess::Field *fieldNamed(const QString &field) const;

    dataaccess::DataSet &dataSet_;
    // Where each name asked for was found, with the name found there: looked up once, not
    // at every element of every row; a load that moves the fields is seen by that name.
    mutable QHash<QString, std::pair<int, QString>> positions_;
};

}
