#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

// A sheet as read back: its cells (a double for a number, else a QString) by row and
// column from 0, and each chart's kinds of series ("bar", "line").
struct WorkbookSheet {
    QString name;
    QMap<std::pair<int, int>, QVariant> cells;
    QList<QStringList> charts;

    QVariant cell(int row, int column) const { return cells.value({row, column}); }
    // The row whose first cell is `text`; -1 when none is.
    int rowStarting(const QString &text) const;
};

// A workbook read by Python's zip and XML parsers (tests/support/read_xlsx.py), which share
// nothing with the writer. `error` says what a spreadsheet program would have to repair.
struct Workbook {
    QString error;
    QList<WorkbookSheet> sheets;

    const WorkbookSheet *sheet(const QString &name) const;
};

Workbook ReadWorkbook(const QString &path);
Workbook ReadWorkbookBytes(const QByteArray &bytes);
