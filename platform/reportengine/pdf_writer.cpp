/*
 * Writes pages as a PDF by running them through paintPage on a QPdfWriter, one PDF page for each.
 */
#include "reportengine/report.h"

#include "base/error.h"
#include "reportengine/page_painter.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace reportengine {

void WritePdf(const QList<Page> &pages, QIODevice &device, const QString &title)
{
    QPdfWriter writer(&device);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("R101"));
    writer.setResolution(1200);
    const Page *first = pages.isEmpty() ? nullptr : &pages.first();
    // The first page's size serves the whole document, and an empty list gets 297 by 210 mm.
    // ExactMatch keeps the size from being swapped for a near standard one, and the margins are
    // zero because positions count from the paper's corner.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(first ? first->widthMm : 297, first ? first->heightMm : 210),
                                               QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw base::Error(QStringLiteral("Não foi possível gerar o PDF"));
    const double pxPerMm = writer.resolution() / 25.4;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // Beginning the painter already opened the first page.
        if (i > 0)
            writer.newPage();
        paintPage(painter, pages[i], pxPerMm, QPointF(0, 0));
    }
    if (!painter.end())
        throw base::Error(QStringLiteral("Não foi possível gerar o PDF"));
}

}
