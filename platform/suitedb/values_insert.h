#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

namespace suitedb {

// An INSERT of literal values split into its shape (the same statement with a parameter
// in place of each value) and its values, so that a load prepares each shape once and
// binds the rest. Dates written with TO_DATE become their stored form here, without a call
// per row into the engine.
struct ValuesInsert {
    QString shape;
    QVariantList values;
};

// The split of `sql`, or nothing when it is not an INSERT ... VALUES of plain literals
// (numbers, texts, NULL, TO_DATE of two texts) or a date in it does not read: those run as
// they stand, and fail with the engine's own text.
std::optional<ValuesInsert> splitValuesInsert(const QString &sql);

}
