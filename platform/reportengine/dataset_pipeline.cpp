#include "reportengine/dataset_pipeline.h"

#include "dataaccess/dataset.h"

namespace reportengine {

void DataSetPipeline::First()
{
    if (dataSet_.Active())
        dataSet_.First();
}

void DataSetPipeline::Next()
{
    if (dataSet_.Active())
        dataSet_.Next();
}

bool DataSetPipeline::Eof() const { return dataSet_.Eof(); }

QVariant DataSetPipeline::value(const QString &field) const
{
    if (!dataSet_.Active() || dataSet_.IsEmpty())
        return {};
    return dataSet_.FieldByName(field).Value();
}

}
