#pragma once

#include "reportengine/elements.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

namespace reportengine {

// A generated page, device-independent: everything in millimetres from the paper's
// top-left corner. Boxes paint first, texts last.
struct PageText {
    MmRect rect; // where the text is laid out; it may be wider than its element's box
    QString text;
    Font font;
    Alignment alignment;
};

struct PageBox {
    MmRect rect;
    QColor fill;
    bool border;
};

struct PageLine {
    double left;
    double top;
    double width;
    double weightPoints;
};

struct PageImage {
    MmRect rect; // the picture's own rectangle, already fitted into its element's box
    QImage image;
};

// A place on the page that answers a click with its key.
struct PageLink {
    MmRect rect;
    QString key;
};

struct Page {
    int number = 0;
    bool noData = false; // the one blank page of a report whose pipeline had no rows
    double widthMm = 0;
    double heightMm = 0;
    QList<PageBox> boxes;
    QList<PageImage> images;
    QList<PageLine> lines;
    QList<PageText> texts;
    QList<PageLink> links;
};

}
