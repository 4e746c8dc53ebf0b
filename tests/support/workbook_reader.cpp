/*
 * Turns a workbook into cells and chart kinds by running a Python script on it and reading the
 * JSON the script prints. A failed run comes back as a Workbook with `error` set and no sheets, so
 * callers check `error` before they index `sheets`.
 */
#include "support/workbook_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

int WorkbookSheet::rowStarting(const QString &text) const
{
    // The map is ordered by row, then column, so the topmost match wins.
    for (auto cell = cells.begin(); cell != cells.end(); ++cell)
        if (cell.key().second == 0 && cell.value() == text)
            return cell.key().first;
    return -1;
}

const WorkbookSheet *Workbook::sheet(const QString &name) const
{
    for (const WorkbookSheet &sheet : sheets)
        if (sheet.name == name)
            return &sheet;
    return nullptr;
}

Workbook ReadWorkbook(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(READ_XLSX_SCRIPT), path});
    Workbook book;
    // waitForFinished also fails when python3 cannot start; errorString() then carries the reason,
    // as standard error is empty.
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        book.error = QStringLiteral("read_xlsx.py: ") + QString::fromUtf8(python.readAllStandardError()) + python.errorString();
        return book;
    }
    const QJsonArray sheets = QJsonDocument::fromJson(python.readAllStandardOutput()).object().value(QStringLiteral("sheets")).toArray();
    for (const QJsonValue &value : sheets) {
        const QJsonObject object = value.toObject();
        WorkbookSheet sheet;
        sheet.name = object.value(QStringLiteral("name")).toString();
        for (const QJsonValue &cell : object.value(QStringLiteral("cells")).toArray()) {
            // Each cell is [row, column, value]: [2, 7, 1.5] becomes the double 1.5 at {2, 7}.
            const QJsonArray c = cell.toArray();
            // Qt's JSON reader gives a whole number as an integer.
            sheet.cells.insert({c[0].toInt(), c[1].toInt()}, c[2].isString() ? QVariant(c[2].toString()) : QVariant(c[2].toDouble()));
        }
        for (const QJsonValue &chart : object.value(QStringLiteral("charts")).toArray())
            sheet.charts << chart.toVariant().toStringList();
        book.sheets << sheet;
    }
    return book;
}

Workbook ReadWorkbookBytes(const QByteArray &bytes)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("read.xlsx")));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return Workbook{file.errorString(), {}};
    // Closing flushes the buffered bytes, which another process is about to read by path.
    file.close();
    return ReadWorkbook(file.fileName());
}
