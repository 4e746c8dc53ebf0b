#pragma once

#include "reportengine/page.h"

#include <QPointF>

class QPainter;

namespace reportengine {

// Draws a page with `pxPerMm` device pixels per millimetre, its top-left corner at `origin`.
void paintPage(QPainter &painter, const Page &page, double pxPerMm, QPointF origin);

}
