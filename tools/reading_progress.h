#pragma once

#include "tools/progress_line.h"

#include <QIODevice>

// Reads through `source`, a file read once from its start, and shows how much of it was read
// (ProgressLine): a long script load says how far it got without the loader knowing about
// terminals.
class ReadingProgress : public QIODevice {
public:
    ReadingProgress(QIODevice &source, const QString &what);
    qint64 size() const override { return source_.size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice &source_;
    ProgressLine line_;
};
