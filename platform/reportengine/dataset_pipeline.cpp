/*
 * Walks a dataset row by row for a report and reads fields by name, keeping the index of each name
 * asked for.
 */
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
    // Past the last row there is none to announce.
    if (OnRecordPositionChange && !dataSet_.Eof())
        OnRecordPositionChange();
}

bool DataSetPipeline::Eof() const { return dataSet_.Eof(); }

QVariant DataSetPipeline::value(const QString &field) const
{
    if (!dataSet_.Active() || dataSet_.IsEmpty())
        return {};
    return fieldNamed(field)->Value();
}

const dataaccess::Field *DataSetPipeline::fieldNamed(const QString &field) const
{
    if (const auto found = positions_.constFind(field); found != positions_.constEnd()) {
        const auto &[index, name] = *found;
        // With {2, "TOTAL"} kept and another field now at index 2, the check fails and the lookup
        // below overwrites the entry.
        if (index < dataSet_.FieldCount() && dataSet_.FieldAt(index).FieldName() == name)
            return &dataSet_.FieldAt(index);
    }
    const dataaccess::Field &named = dataSet_.FieldByName(field);
    // Keeps the field's own spelling, as the check above compares exactly.
    positions_.insert(field, {named.Index(), named.FieldName()});
    return &named;
}

}
