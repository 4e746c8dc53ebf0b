#pragma once

#include "dataaccess/field.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace dataaccess {

// Rows held in memory with a current-row cursor, the part every dataset shares.
class DataSet {
public:
    explicit DataSet(QString name) : Name(std::move(name)) {}
    virtual ~DataSet() = default;
    DataSet(const DataSet &) = delete;
    DataSet &operator=(const DataSet &) = delete;

    QString Name;

    bool Active() const { return active_; }
    virtual void Close();

    void First();
    void Next();
    bool Eof() const;
    bool IsEmpty() const { return rows_.isEmpty(); }
    int RecordCount() const { return static_cast<int>(rows_.size()); }
    int RecNo() const { return current_ + 1; }
    // Moves to row `recNo` (1 for the first).
    void SetRecNo(int recNo);

    // Moves to the first row whose field equals `value`; false (and no move) when none does.
    bool Locate(const QString &field, const QVariant &value);

    Field &FieldByName(const QString &name);
    Field *FindField(const QString &name);
    QList<Field *> Fields() const;
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    // The field at `index`, from 0 to FieldCount() - 1.
    Field &FieldAt(int index) const { return *fields_[index]; }

    void Edit();
    void Post();

    QList<FieldDef> FieldDefs() const;
    const QList<QVariantList> &Rows() const { return rows_; }

protected:
    void load(const QList<FieldDef> &defs, QList<QVariantList> rows);

private:
    friend class Field;
    const QVariant &cell(int index) const;
    void setCell(int index, const QVariant &value);
    void checkActive() const;

    std::vector<std::unique_ptr<Field>> fields_;
    QList<QVariantList> rows_;
    QVariantList editBuffer_;
    int current_ = 0; // stays on the last row when Next passes it, as Eof turns true
    bool eof_ = true;
    bool active_ = false;
    bool editing_ = false;
};

}
