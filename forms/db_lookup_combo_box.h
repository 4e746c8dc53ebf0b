#pragma once

#include <QComboBox>
#include <QVariant>

namespace dataaccess {
class DataSet;
}

// A drop-down list over a dataset's rows, keyed by one field and showing others (names
// separated by ";", their texts joined by a dash); bound to no data field. Choosing an item
// moves the dataset to that item's row.
class DBLookupComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit DBLookupComboBox(QWidget *parent = nullptr);

    dataaccess::DataSet *ListSource = nullptr;
    QString KeyField;
    QString ListField;

    // Reads the items again from the list source.
    void Reload();
    QVariant KeyValue() const;
    void SetKeyValue(const QVariant &key);
};
