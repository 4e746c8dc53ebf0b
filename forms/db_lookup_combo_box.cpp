/*
 * Fills a combo box from a dataset, keeping each row's key as item data. Reload rebuilds the items
 * and selects the earlier key again; a user's choice goes the other way and locates the row in the
 * dataset.
 */
#include "forms/db_lookup_combo_box.h"

#include "dataaccess/dataset.h"

DBLookupComboBox::DBLookupComboBox(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this] {
        if (ListSource && ListSource->Active())
            ListSource->Locate(KeyField, KeyValue());
    });
}

void DBLookupComboBox::Reload()
{
    const QVariant key = KeyValue();
    // Clearing and refilling would otherwise announce index changes the user did not make.
    const bool blocked = blockSignals(true);
    clear();
    if (ListSource && ListSource->Active()) {
        const int current = ListSource->RecNo();
        const QStringList shown = ListField.split(u';', Qt::SkipEmptyParts);
        for (ListSource->First(); !ListSource->Eof(); ListSource->Next()) {
            QStringList texts;
            for (const QString &field : shown)
                if (const QString text = ListSource->FieldByName(field).AsString(); !text.isEmpty())
                    texts << text;
            addItem(texts.join(QStringLiteral(" — ")), ListSource->FieldByName(KeyField).Value());
        }
        if (!ListSource->IsEmpty()) {
            ListSource->First();
            // RecNo counts from 1: for record 3, First and two Next calls return there.
            for (int i = 1; i < current; ++i)
                ListSource->Next();
        }
    }
    blockSignals(blocked);
    SetKeyValue(key);
}

QVariant DBLookupComboBox::KeyValue() const { return currentIndex() < 0 ? QVariant() : currentData(); }

void DBLookupComboBox::SetKeyValue(const QVariant &key)
{
    int found = -1;
    for (int i = 0; i < count() && found < 0; ++i) {
        bool ok = false;
        const double number = key.toDouble(&ok);
        // A key that reads as a number is compared by value, so "7" finds 7; no match leaves
        // nothing selected.
        if (ok ? itemData(i).toDouble() == number : itemData(i) == key)
            found = i;
    }
    setCurrentIndex(found);
}
