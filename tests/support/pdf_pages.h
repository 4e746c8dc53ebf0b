#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>

// The page count of a PDF file as poppler reads it back; 0 when it cannot.
inline int pdfPages(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished(30000);
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(process.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}
