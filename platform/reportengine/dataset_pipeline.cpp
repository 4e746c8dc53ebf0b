#include "reportengine/dataset_pipeline.h"

#include "dataaccess/dataset.h"

namespace reportengine {

void DataSetPipeline::First()
{
    if (!dataSet_.Active())
        return;
    dataSet_.First();
    recordPositionChanged();
}

void DataSetPipeline::Next()
{
    if (!dataSet_.Active())
        return;
    dataSet_.Next();
    recordPositionChanged();
}

void DataSetPipeline::recordPositionChanged()
{
    if (OnRecordPositionChange && !dataSet_.Eof())
        OnRecordPositionChange();
}

bool DataSetPipeline::Eof() const { return dataSet_.Eof(); }

QVariant DataSetPipeline::value(const QString &field) const
{
    if (!dataSet_.Active() || dataSet_.IsEmpty())
        return {};
    return dataSet_.FieldByName(field).Value();
}

}
