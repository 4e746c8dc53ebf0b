/*
 * Builds an XLSX file through libxlsxwriter inside a temporary folder and hands it back as bytes.
 * Sheets, formats and charts belong to the workbook, so the pointers given out are dead once
 * finish() or the destructor has run. Callers add sheets and formats, write cells, then call
 * finish() once; failures on the way surface as base::Error through fail or CheckXlsx.
 */
#include "resumo_desclassificacoes/xlsx_workbook.h"

#include "base/error.h"
#include "resumo_desclassificacoes/c_numbers.h"
#include "base/errno_text.h"
#include "output/file_size_signal.h"

#include <QFile>
#include <cerrno>
#include <xlsxwriter.h>

namespace {

const char kFileName[] = "r101.xlsx";

// Never returns, so the cases of CheckXlsx need no break and a pointer is known to be set after
// its null check.
[[noreturn]] void fail(const QString &why) { throw base::Error(QStringLiteral("Não foi possível montar a planilha: %1").arg(why)); }

}

void CheckXlsx(int error)
{
    switch (error) {
    case LXW_NO_ERROR:
        return;
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        fail(QStringLiteral("não há memória"));
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        fail(QStringLiteral("um texto passa de 32.767 caracteres"));
    default:
        // The others are faults of the caller; the library's own texts are English.
        fail(QStringLiteral("erro %1 da biblioteca de planilhas").arg(error));
    }
}

XlsxWorkbook::XlsxWorkbook()
{
    if (!folder_.isValid())
        fail(folder_.errorString());
    // The options take a bare char pointer, so the encoded path needs a named variable that lives
    // through the call below.
    QByteArray folder = QFile::encodeName(folder_.path());
    lxw_workbook_options options{};
    options.tmpdir = folder.data(); // the library's own temporary files go there too
    workbook_ = workbook_new_opt(QFile::encodeName(folder_.filePath(QLatin1String(kFileName))).constData(), &options);
    if (!workbook_)
        fail(QStringLiteral("não há memória"));
}

XlsxWorkbook::~XlsxWorkbook()
{
    // Reached with a workbook only when finish() has not closed it, for example when a cell write
    // threw.
    if (workbook_)
        lxw_workbook_free(workbook_);
}

lxw_worksheet *XlsxWorkbook::addSheet(const QString &name)
{
    lxw_worksheet *sheet = workbook_add_worksheet(workbook_, name.toUtf8().constData());
    if (!sheet)
        fail(QStringLiteral("não há memória"));
    return sheet;
}

lxw_format *XlsxWorkbook::addFormat(const char *numberFormat, bool bold)
{
    lxw_format *format = workbook_add_format(workbook_);
    if (!format)
        fail(QStringLiteral("não há memória"));
    // An empty number format leaves the cell format at the library's default, General.
    if (*numberFormat)
        format_set_num_format(format, numberFormat);
    if (bold)
        format_set_bold(format);
    return format;
}

lxw_chart *XlsxWorkbook::addChart(int type)
{
    lxw_chart *chart = workbook_add_chart(workbook_, static_cast<uint8_t>(type));
    if (!chart)
        fail(QStringLiteral("não há memória"));
    return chart;
}

QByteArray XlsxWorkbook::finish()
{
    lxw_error error = LXW_NO_ERROR;
    int writeError = 0;
    {
        // The library prints numbers as XML text, where a decimal comma would spoil the file; the
        // braces keep this guard to the closing alone.
        const CNumbersOnThisThread pointDecimals;
        // Cleared first and copied right after the close, so that a value left by an earlier call,
        // or changed by a later one, is not taken for the reason of a failure.
        errno = 0;
        HoldingFileSizeSignal([&] {
            error = workbook_close(workbook_); // also releases it
            writeError = errno;
        });
    }
    // The close releases the workbook even when it fails, so the pointer is dropped before
    // anything below can throw; otherwise the destructor would free it twice.
    workbook_ = nullptr;
    // The system's reason, such as a full disk, tells the user more than a library error number.
    // Memory shortage has its own text in CheckXlsx, which also handles failures that left errno
    // at 0.
    if (error != LXW_NO_ERROR && error != LXW_ERROR_MEMORY_MALLOC_FAILED && writeError != 0)
        fail(ErrnoText(writeError));
    CheckXlsx(error);
    QFile file(folder_.filePath(QLatin1String(kFileName)));
    if (!file.open(QIODevice::ReadOnly))
        fail(ReadErrorText(file));
    return file.readAll();
}

void WriteText(lxw_worksheet *sheet, int row, int column, const QString &text, lxw_format *format)
{
    CheckXlsx(worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), text.toUtf8().constData(), format));
}

void WriteNumber(lxw_worksheet *sheet, int row, int column, double number, lxw_format *format)
{
    CheckXlsx(worksheet_write_number(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), number, format));
}

// Writes the moment's own date and clock time without converting time zones, and in whole seconds:
// milliseconds are dropped. Excel keeps a date as a plain number, so `format` must carry a date
// format for it to look like one.
void WriteDate(lxw_worksheet *sheet, int row, int column, const QDateTime &moment, lxw_format *format)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    lxw_datetime cell{date.year(), date.month(), date.day(), time.hour(), time.minute(), static_cast<double>(time.second())};
    CheckXlsx(worksheet_write_datetime(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), &cell, format));
}
