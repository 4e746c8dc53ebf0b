#pragma once

#include <QString>

// A long step's progress on one line of standard error, redrawn in place, when standard
// error is a terminal; nothing otherwise, so that logs and pipes stay clean.
class ProgressLine {
public:
    explicit ProgressLine(const QString &what);
    ~ProgressLine();
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    // `done` of `total` (any units), with `detail` after the percentage.
    void show(qint64 done, qint64 total, const QString &detail = {});

private:
    QString what_;
    bool shown_;
    int lastPercent_ = -1;
    qsizetype lastLength_ = 0;
};
