#pragma once

#include "reportengine/elements.h"

#include <QFont>

namespace reportengine {

// The font a report font stands for, at a size in points. Arial and Verdana fall back
// to Liberation Sans and DejaVu Sans where they are missing.
QFont qtFont(const Font &font, double pointSize);

// A text's width in millimetres, measured once at a fixed reference resolution so that
// every device lays it out alike.
double textWidthMm(const QString &text, const Font &font);

}
