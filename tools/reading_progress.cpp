/*
 * Passes reads on to another device and reports the position reached in it after a successful
 * read, so the caller needs no progress code.
 */
#include "tools/reading_progress.h"

namespace {

// Written with a decimal comma: 1572864 bytes give "1,5 MB".
QString megabytes(qint64 bytes)
{
    return QString::number(bytes / (1024.0 * 1024.0), 'f', 1).replace(u'.', u',') + QStringLiteral(" MB");
}

}

ReadingProgress::ReadingProgress(QIODevice &source, const QString &what) : source_(source), line_(what)
{
    // Opens this wrapper only; `source` is not opened here.
    open(QIODevice::ReadOnly);
}

qint64 ReadingProgress::readData(char *data, qint64 maxSize)
{
    const qint64 read = source_.read(data, maxSize);
    if (read < 0)
        setErrorString(source_.errorString());
    else
        line_.show(source_.pos(), source_.size(), megabytes(source_.pos()) + QStringLiteral(" de ") + megabytes(source_.size()));
    return read;
}
