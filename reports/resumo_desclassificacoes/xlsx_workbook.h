#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;
struct lxw_chart;

// A workbook made with libxlsxwriter, which writes to a file of its own: it is made in a
// private temporary folder, and only its finished bytes leave it. Every failing call of the
// library throws a base::Error with a text for the user.
class XlsxWorkbook {
public:
    XlsxWorkbook();
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook &) = delete;
    XlsxWorkbook &operator=(const XlsxWorkbook &) = delete;

    lxw_worksheet *addSheet(const QString &name);
    // A cell format with the number format `numberFormat` (Excel's notation), bold if asked.
    lxw_format *addFormat(const char *numberFormat, bool bold = false);
    lxw_chart *addChart(int type);

    // The workbook's bytes; the workbook takes no more calls.
    QByteArray finish();

private:
    QTemporaryDir folder_;
    lxw_workbook *workbook_ = nullptr;
};

// Throws the user's text for a libxlsxwriter error; nothing for success.
void CheckXlsx(int error);

// Cell writes that throw on failure; rows and columns count from 0.
void WriteText(lxw_worksheet *sheet, int row, int column, const QString &text, lxw_format *format = nullptr);
void WriteNumber(lxw_worksheet *sheet, int row, int column, double number, lxw_format *format = nullptr);
void WriteDate(lxw_worksheet *sheet, int row, int column, const QDateTime &moment, lxw_format *format);
