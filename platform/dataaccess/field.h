/*
 * Describes a column and gives access to its value. A Field holds its own copy of the definition
 * but no data: it keeps a reference to its dataset and a position, and asks the dataset for the
 * cell each time.
 */
#pragma once

#include "dataaccess/data_type.h"

#include <QByteArray>
#include <QDateTime>
#include <QFlags>
#include <QString>
#include <QVariant>

namespace dataaccess {

class DataSet;

// Each flag is a bit of its own, so they combine with the | operator.
enum ProviderFlag { pfInUpdate = 0x1, pfInWhere = 0x2, pfInKey = 0x4, pfHidden = 0x8 };
Q_DECLARE_FLAGS(ProviderFlags, ProviderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ProviderFlags)

struct FieldDef {
    QString name;
    DataType type = DataType::Unknown;
    int size = 0;
    int precision = 0;
    int scale = 0;
};

// One column of a dataset, read and written at the dataset's current row.
class Field {
public:
    Field(DataSet &owner, int index, FieldDef def) : owner_(owner), index_(index), def_(std::move(def)) {}

    QString FieldName() const { return def_.name; }
    // The method hides the type of the same name inside the class, hence the qualified return
    // type.
    dataaccess::DataType DataType() const { return def_.type; }
    const FieldDef &Def() const { return def_; }
    int Index() const { return index_; }

    bool IsNull() const;
    QVariant Value() const;
    double AsFloat() const;
    QString AsString() const;
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;

    // Writes need the dataset in edit mode.
    void SetValue(const QVariant &value);
    void SetAsFloat(double value) { SetValue(value); }

    dataaccess::ProviderFlags ProviderFlags = dataaccess::ProviderFlags(pfInUpdate) | pfInWhere;
    bool Required = false;

private:
    [[noreturn]] void cannotConvert(const char *to) const;
    // The field must not outlive this dataset, which owns it.
    DataSet &owner_;
    // Also the column's position in every row of the dataset, so fields and cells must keep the
    // same order.
    int index_;
    FieldDef def_;
};

}
