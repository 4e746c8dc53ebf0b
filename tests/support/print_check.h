#pragma once

#include <QList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QSizeF>
#include <QString>
#include <functional>

class QWidget;

// Reading back what a print produced, and driving the print dialog as a person would.

// A home folder of the test's own (HOME points to it while the object lives) with a
// documents folder: without a printer, printing writes Report.pdf there.
class PrintingHome {
public:
    PrintingHome();
    ~PrintingHome();
    QString path() const { return dir_.path(); }
    // Where printing puts the report; the file of an earlier print is removed.
    QString freshReport() const;

private:
    QTemporaryDir dir_;
    QByteArray earlierHome_;
};

// A print server that takes connections and never answers, set up as the print system
// (CUPS_SERVER) while the object lives; then the print system of before again.
class SilentPrintServer {
public:
    SilentPrintServer();
    ~SilentPrintServer();
    // As CUPS_SERVER names it: 127.0.0.1:PORT.
    QString name() const;
    // Whether anyone has connected to it so far.
    bool connectedTo();

private:
    QTcpServer server_;
    bool earlierSet_;
    QByteArray earlierServer_;
};

// The size in points of every page of a PDF, in order, each as shown (its rotation applied).
QList<QSizeF> pdfPageSizes(const QString &path);

// The right edge, in points from the page's left, of the first word `word` on page `page`;
// -1 when the page does not hold it.
double pdfWordRight(const QString &path, int page, const QString &word);

// Waits (at most 10 s) for the print dialog, lets `change` set it up, then presses Enter
// in it as the user does to print. Sets `title` to the dialog's title.
void whenThePrintDialogShows(QString *title, const std::function<void(QWidget &dialog)> &change = {}, int triesLeft = 1000);
