/*
 * Converts the cell at the owner's current row to the type the caller asks for. Nothing is kept in
 * the field, so the same Field gives another value once the cursor moves. A null reads as 0 or an
 * invalid date, while a value that does not convert to a number or date ends in cannotConvert,
 * which throws.
 */
#include "dataaccess/field.h"

#include "base/error.h"
#include "dataaccess/dataset.h"

namespace dataaccess {

bool Field::IsNull() const { return owner_.cell(index_).isNull(); }

QVariant Field::Value() const { return owner_.cell(index_); }

void Field::cannotConvert(const char *to) const
{
    throw base::Error(QStringLiteral("%1: o valor '%2' do campo '%3' não é %4")
                              .arg(owner_.Name, Value().toString(), def_.name, QString::fromUtf8(to)));
}

double Field::AsFloat() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    if (!ok)
        cannotConvert("um número válido");
    return d;
}

QString Field::AsString() const
{
    const QVariant v = Value();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // Fifteen significant digits hide binary rounding: the sum 0.1 + 0.2 reads "0.3".
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}

QDateTime Field::AsDateTime() const
{
    const QVariant v = Value();
    if (v.isNull())
        return {};
    if (v.typeId() != QMetaType::QDateTime)
        cannotConvert("uma data e hora válida");
    return v.toDateTime();
}

QByteArray Field::AsBytes() const
{
    const QVariant v = Value();
    return v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
}

void Field::SetValue(const QVariant &value) { owner_.setCell(index_, value); }

}
