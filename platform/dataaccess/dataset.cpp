/*
 * Keeps a result in memory as rows of variants and moves a cursor over them, while Field objects
 * reach the cursor's row through cell and setCell. load replaces the whole content and opens the
 * dataset; Close empties it again. A change takes three steps: Edit copies the current row into a
 * buffer, reads and writes then use that buffer, and Post stores it at the cursor's row.
 */
#include "dataaccess/dataset.h"

#include "base/error.h"

namespace dataaccess {

void DataSet::load(const QList<FieldDef> &defs, QList<QVariantList> rows)
{
    fields_.clear();
    // The old Field objects were destroyed by the clear above, so a pointer from FindField or
    // Fields does not survive a load or a Close.
    for (int i = 0; i < defs.size(); ++i)
        fields_.push_back(std::make_unique<Field>(*this, i, defs[i]));
    rows_ = std::move(rows);
    current_ = 0;
    eof_ = rows_.isEmpty();
    editing_ = false;
    active_ = true;
}

void DataSet::Close()
{
    fields_.clear();
    rows_.clear();
    editBuffer_.clear();
    current_ = 0;
    eof_ = true;
    editing_ = false;
    active_ = false;
}

void DataSet::checkActive() const
{
    if (!active_)
        throw base::Error(QStringLiteral("%1: Não é possível fazer esta operação num conjunto de dados fechado").arg(Name));
}

void DataSet::First()
{
    checkActive();
    current_ = 0;
    eof_ = rows_.isEmpty();
}

void DataSet::Next()
{
    checkActive();
    if (current_ + 1 < rows_.size())
        ++current_;
    else
        eof_ = true;
}

void DataSet::SetRecNo(int recNo)
{
    checkActive();
    // With 3 rows the numbers 1 to 3 pass and 3 becomes index 2; an empty dataset refuses every
    // number.
    if (recNo < 1 || recNo > rows_.size())
        throw base::Error(QStringLiteral("%1: Registro %2 inexistente").arg(Name).arg(recNo));
    current_ = recNo - 1;
    eof_ = false;
}

// A closed dataset counts as at its end, so a loop on Eof stops without an error.
bool DataSet::Eof() const { return !active_ || eof_; }

bool DataSet::Locate(const QString &field, const QVariant &value)
{
    checkActive();
    // Resolved before the loop, so an unknown field throws even when there are no rows.
    const int index = FieldByName(field).Index();
    for (int row = 0; row < rows_.size(); ++row) {
        const QVariant &cell = rows_[row][index];
        const bool numericCell = cell.typeId() == QMetaType::Int || cell.typeId() == QMetaType::Double
                                 || cell.typeId() == QMetaType::LongLong;
        bool numericValue = false;
        const double number = value.toDouble(&numericValue);
        // A numeric cell is compared as a number, so a cell of 10 equals the text "10.0", and text
        // that is no number never matches it. Other cells are compared as text, letter case
        // included.
        if (numericCell ? numericValue && cell.toDouble() == number : cell.toString() == value.toString()) {
            current_ = row;
            eof_ = false;
            return true;
        }
    }
    return false;
}

Field *DataSet::FindField(const QString &name)
{
    for (const auto &field : fields_)
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

Field &DataSet::FieldByName(const QString &name)
{
    if (Field *field = FindField(name))
        return *field;
    throw base::Error(QStringLiteral("%1: Campo '%2' não encontrado").arg(Name, name));
}

QList<Field *> DataSet::Fields() const
{
    QList<Field *> list;
    for (const auto &field : fields_)
        list.append(field.get());
    return list;
}

QList<FieldDef> DataSet::FieldDefs() const
{
    QList<FieldDef> defs;
    for (const auto &field : fields_)
        defs.append(field->Def());
    return defs;
}

const QVariant &DataSet::cell(int index) const
{
    // Static because a reference to it is returned; it makes fields of an empty dataset read as
    // null.
    static const QVariant none;
    if (editing_)
        return editBuffer_[index];
    if (current_ >= rows_.size())
        return none;
    return rows_[current_][index];
}

void DataSet::setCell(int index, const QVariant &value)
{
    if (!editing_)
        throw base::Error(QStringLiteral("%1: O conjunto de dados não está em edição nem em inclusão").arg(Name));
    editBuffer_[index] = value;
}

void DataSet::Edit()
{
    checkActive();
    // A second Edit keeps the buffer, and with it the changes not yet posted.
    if (editing_)
        return;
    if (current_ >= rows_.size())
        throw base::Error(QStringLiteral("%1: Não é possível editar: não há linha atual").arg(Name));
    editBuffer_ = rows_[current_];
    editing_ = true;
}

void DataSet::Post()
{
    if (!editing_)
        return;
    rows_[current_] = editBuffer_;
    editing_ = false;
}

}
