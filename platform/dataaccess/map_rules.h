#pragma once

#include "dataaccess/data_type.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace dataaccess {

// A column's type as the driver delivers it, before the map rules.
struct SourceType {
    DataType type = DataType::Unknown;
    int precision = 0; // 0: not reported
    int scale = -1;    // negative: not reported
    int size = 0;      // characters of a text column
};

// The Oracle driver's delivery: NUMBER(p,s) as BCD when p <= 18 and s <= 4, otherwise
// FmtBCD; a NUMBER without precision (also any computed number) as precision 38, scale 38;
// DATE as DateTime. A computed column takes the type of its first non-null value.
SourceType sourceTypeOf(const QString &declaredType, const QVariant &firstValue);

struct MapRule {
    DataType source;
    int precisionMin;
    int precisionMax;
    int scaleMin;
    int scaleMax;
    DataType target;
};

// The first rule whose source type matches and whose ranges hold the column decides;
// an unreported precision or scale passes any range. No rule: the type stays.
DataType applyMapRules(const QList<MapRule> &rules, const SourceType &column);

}
