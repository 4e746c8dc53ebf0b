/*
 * Paints a generated page onto a QPainter at a given scale, converting millimetres to device
 * pixels. Boxes come first, then images, lines and texts, so later kinds cover earlier ones. The
 * painter's state is saved and restored around the work, so the caller's pen, brush and font
 * survive.
 */
#include "reportengine/page_painter.h"

#include "reportengine/text_measure.h"

#include <QPaintDevice>
#include <QPainter>

namespace reportengine {
namespace {

// A frame's border is one screen pixel at 96 dots per inch, on every device.
constexpr double kBorderMm = 25.4 / 96;

Qt::Alignment qtAlignment(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Right:
        return Qt::AlignRight;
    case Alignment::Center:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

}

void paintPage(QPainter &painter, const Page &page, double pxPerMm, QPointF origin)
{
    auto toDevice = [&](const MmRect &r) {
        return QRectF(origin.x() + r.left * pxPerMm, origin.y() + r.top * pxPerMm, r.width * pxPerMm, r.height * pxPerMm);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.fillRect(toDevice({0, 0, page.widthMm, page.heightMm}), Qt::white);

    // At 96 dots per inch this is 1 pixel, at 1200 it is 12.5; a smaller scale still gets a full
    // pixel so the border does not fade.
    const double border = std::max(1.0, kBorderMm * pxPerMm);
    for (const PageBox &box : page.boxes) {
        const QRectF rect = toDevice(box.rect);
        painter.fillRect(rect, box.fill);
        if (box.border) {
            painter.setPen(QPen(Qt::black, border, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            // A pen is centred on its path, so pulling the rectangle in by half the border keeps
            // the stroke inside the box.
            painter.drawRect(rect.adjusted(border / 2, border / 2, -border / 2, -border / 2));
        }
    }
    for (const PageImage &image : page.images)
        painter.drawImage(toDevice(image.rect), image.image);
    for (const PageLine &line : page.lines) {
        const double weight = std::max(1.0, line.weightPoints * 25.4 / 72 * pxPerMm);
        painter.setPen(QPen(Qt::black, weight, Qt::SolidLine, Qt::FlatCap));
        // The stroke is centred on y, so half its weight is added to put its upper edge at the
        // line's top.
        const double y = origin.y() + line.top * pxPerMm + weight / 2;
        painter.drawLine(QPointF(origin.x() + line.left * pxPerMm, y), QPointF(origin.x() + (line.left + line.width) * pxPerMm, y));
    }
    // Qt turns points into pixels by the device's own resolution, which is divided out below. On a
    // 96 dpi screen at 7.56 pixels per millimetre, a 10 point font is set at 7.56 * 25.4 / 96 *
    // 10, about 20 points.
    const double deviceDpi = painter.device()->logicalDpiY();
    painter.setPen(Qt::black);
    for (const PageText &text : page.texts) {
        // The point size that gives the text its size in millimetres at this scale.
        painter.setFont(qtFont(text.font, text.font.pointSize * pxPerMm * 25.4 / deviceDpi));
        painter.drawText(toDevice(text.rect), qtAlignment(text.alignment) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                         text.text);
    }
    painter.restore();
}

}
