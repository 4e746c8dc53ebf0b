/*
 * Decides the type a column is given, in two steps that Query::Open runs one after the other.
 * sourceTypeOf reads the declared type, or looks at a value when the declaration is empty or
 * unknown, and applyMapRules may then replace that type by the target of a configured rule.
 */
#include "dataaccess/map_rules.h"

#include "suitedb/oracle_date.h"

#include <QRegularExpression>

namespace dataaccess {
namespace {

SourceType number(int precision, int scale)
{
    // Both limits must hold: NUMBER(18,4) is BCD, while NUMBER(19,0) and NUMBER(10,5) are FmtBCD.
    const bool narrow = precision <= 18 && scale <= 4;
    return {narrow ? DataType::BCD : DataType::FmtBCD, precision, scale, 0};
}

SourceType computed(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
        return number(38, 38);
    case QMetaType::QByteArray:
        return {DataType::Blob};
    default:
        // Stored dates arrive as text, so only the form of the text tells them from strings.
        if (suitedb::isStoredDate(value.toString()))
            return {DataType::DateTime};
        return {DataType::String};
    }
}

}

SourceType sourceTypeOf(const QString &declaredType, const QVariant &firstValue)
{
    static const QRegularExpression numberType(QStringLiteral("^NUMBER\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(-?\\d+)\\s*)?\\))?$"),
                                               QRegularExpression::CaseInsensitiveOption);
    // Left open at the end, so that "VARCHAR2(60 CHAR)" also gives 60.
    static const QRegularExpression textType(QStringLiteral("^(?:VARCHAR2|CHAR|NVARCHAR2)\\s*\\(\\s*(\\d+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QString declared = declaredType.trimmed();
    if (declared.isEmpty())
        return computed(firstValue);
    if (const auto m = numberType.match(declared); m.hasMatch()) {
        if (m.captured(1).isEmpty())
            return number(38, 38);
        // NUMBER(10) has no second capture and gets scale 0, as in Oracle.
        return number(m.captured(1).toInt(), m.captured(2).isEmpty() ? 0 : m.captured(2).toInt());
    }
    if (declared.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0)
        return {DataType::DateTime};
    if (declared.compare(QLatin1String("BLOB"), Qt::CaseInsensitive) == 0)
        return {DataType::Blob};
    if (const auto m = textType.match(declared); m.hasMatch())
        return {DataType::String, 0, -1, m.captured(1).toInt()};
    return computed(firstValue);
}

DataType applyMapRules(const QList<MapRule> &rules, const SourceType &column)
{
    for (const MapRule &rule : rules) {
        // A rule for precision 1 to 9 takes NUMBER(5) and passes over NUMBER(10).
        const bool precisionFits = column.precision == 0
                                   || (column.precision >= rule.precisionMin && column.precision <= rule.precisionMax);
        const bool scaleFits = column.scale < 0 || (column.scale >= rule.scaleMin && column.scale <= rule.scaleMax);
        if (rule.source == column.type && precisionFits && scaleFits)
            return rule.target;
    }
    return column.type;
}

}
