#include "tools/progress_line.h"

#include "tools/terminal.h"

#include <cstdio>

ProgressLine::ProgressLine(const QString &what) : what_(what), shown_(StandardErrorIsTerminal()) {}

ProgressLine::~ProgressLine()
{
    if (shown_ && lastPercent_ >= 0)
        std::fputs("\n", stderr);
}

void ProgressLine::show(qint64 done, qint64 total, const QString &detail)
{
    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
    // Redrawn only when the figure changes: a terminal is slow to write to.
    if (!shown_ || percent == lastPercent_)
        return;
    lastPercent_ = percent;
    QString text = what_ + QStringLiteral(": ") + QString::number(percent).rightJustified(3) + u'%';
    if (!detail.isEmpty())
        text += QStringLiteral(" (%1)").arg(detail);
    // Spaces over what a longer earlier line left.
    const qsizetype length = text.size();
    text = u'\r' + text.leftJustified(lastLength_);
    lastLength_ = length;
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}
