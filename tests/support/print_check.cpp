/*
 * Redirects printing through the environment, reads printed PDFs back and operates the print
 * dialog. PrintingHome and SilentPrintServer change process-wide variables in their constructors
 * and restore them in their destructors. The PDF readers run poppler's tools and pick values out
 * of their text output, and the dialog helper works from a timer while the printing code runs.
 */
#include "support/print_check.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <cups/cups.h>

namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    // A program that cannot start yields an empty text, which the callers see as no pages or no
    // word.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QPrintDialog *visiblePrintDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QPrintDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

}

PrintingHome::PrintingHome() : earlierHome_(qgetenv("HOME"))
{
    qputenv("HOME", QFile::encodeName(dir_.path()));
    QDir(dir_.path()).mkdir(QStringLiteral("Documents"));
}

PrintingHome::~PrintingHome() { qputenv("HOME", earlierHome_); }

QString PrintingHome::freshReport() const
{
    const QString report = dir_.filePath(QStringLiteral("Documents/Report.pdf"));
    QFile::remove(report);
    return report;
}

SilentPrintServer::SilentPrintServer()
    : earlierSet_(qEnvironmentVariableIsSet("CUPS_SERVER")), earlierServer_(qgetenv("CUPS_SERVER"))
{
    // Without a port argument the system picks a free one, so name() is usable only after this
    // call.
    server_.listen(QHostAddress::LocalHost);
    qputenv("CUPS_SERVER", name().toUtf8());
    cupsSetServer(nullptr); // libcups reads CUPS_SERVER once per thread, until told to forget it
}

SilentPrintServer::~SilentPrintServer()
{
    // qgetenv() gives an empty value for both an unset and an empty variable; the flag tells them
    // apart.
    if (earlierSet_)
        qputenv("CUPS_SERVER", earlierServer_);
    else
        qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

QString SilentPrintServer::name() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }

// A connection made while this thread was busy still waits in the socket's backlog.
bool SilentPrintServer::connectedTo() { return server_.hasPendingConnections() || server_.waitForNewConnection(0); }

QList<QSizeF> pdfPageSizes(const QString &path)
{
    QList<QSizeF> sizes;
    // Given a page range, pdfinfo lists size and rotation page by page; pages after 9999 are left
    // out.
    const QString info = run("pdfinfo", {"-f", "1", "-l", "9999", path});
    static const QRegularExpression page(R"re(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts.*\nPage\s+\d+ rot:\s+(\d+))re");
    for (auto m = page.globalMatch(info); m.hasNext();) {
        const auto match = m.next();
        const QSizeF size(match.captured(1).toDouble(), match.captured(2).toDouble());
        // A 595 x 842 page rotated by 90 or 270 is shown as 842 x 595; 0 and 180 keep the size.
        sizes << (match.captured(3).toInt() % 180 == 90 ? size.transposed() : size);
    }
    return sizes;
}

double pdfWordRight(const QString &path, int page, const QString &word)
{
    const QString html = run("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), path, "-"});
    static const QRegularExpression box(R"re(<word xMin="[\d.]+" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    for (auto m = box.globalMatch(html); m.hasNext();) {
        const auto match = m.next();
        if (match.captured(2) == word)
            return match.captured(1).toDouble();
    }
    return -1;
}

// Returns at once, so call it before the code that opens the dialog, whose event loop then runs
// the timer. What `title` points to must live until that happens.
void whenThePrintDialogShows(QString *title, const std::function<void(QWidget &dialog)> &change, int triesLeft)
{
    QTimer::singleShot(10, [=] {
        QPrintDialog *dialog = visiblePrintDialog();
        // Each failed try schedules the next; after the last one nothing is pressed and `title`
        // stays as it was.
        if (!dialog || !QTest::qWaitForWindowActive(dialog)) {
            if (triesLeft > 0)
                whenThePrintDialogShows(title, change, triesLeft - 1);
            return;
        }
        *title = dialog->windowTitle();
        if (change)
            change(*dialog);
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
        QTest::keyClick(focus, Qt::Key_Return);
        // The focused widget may keep Enter for itself, so a dialog still open is accepted
        // directly.
        if (dialog->isVisible())
            dialog->accept();
    });
}
