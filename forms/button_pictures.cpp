/*
 * Builds the buttons' icons, each as a theme icon with a hand-drawn fallback. A public function
 * passes a theme name and a painting callback through QIcon::fromTheme; drawn() prepares the
 * pixmap, painter and default pen, then runs the callback. The four page arrows share pagePicture,
 * which varies one shape by direction and end bar.
 */
#include "forms/button_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

// Drawn on a 32 × 32 grid; Qt scales the icon to each button.
QIcon drawn(const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen each callback starts with; a callback that sets its own changes only what it draws
    // afterwards.
    painter.setPen(QPen(QColor(40, 40, 40), 1.5));
    draw(painter);
    return QIcon(pixmap);
}

}

QIcon PreviewPicture()
{
    // The fallback is an ordinary argument, so it is painted on each call, even when the theme has
    // the icon.
    return QIcon::fromTheme(QStringLiteral("document-print-preview"), drawn([](QPainter &p) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 3, 18, 24));
        for (int y = 8; y <= 16; y += 4)
            p.drawLine(QPointF(8, y), QPointF(20, y));
        p.setBrush(QColor(200, 225, 255));
        p.drawEllipse(QPointF(19, 19), 6, 6);
        // The handle's thicker pen is set after the lens, which keeps the thin outline.
        p.setPen(QPen(QColor(40, 40, 40), 3));
        p.drawLine(QPointF(23.5, 23.5), QPointF(29, 29));
    }));
}

QIcon PrintPicture()
{
    return QIcon::fromTheme(QStringLiteral("document-print"), drawn([](QPainter &p) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10)); // paper going in
        p.setBrush(QColor(170, 170, 170));
        p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2); // the printer's body
        // Painted after the body, whose lower part (y 19 to 23) the page covers.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 19, 16, 10)); // the printed page
        p.drawLine(QPointF(11, 23), QPointF(21, 23));
        p.drawLine(QPointF(11, 26), QPointF(21, 26));
        p.setBrush(QColor(60, 170, 60));
        p.drawEllipse(QPointF(25, 15.5), 1.2, 1.2);
    }));
}

QIcon ClosePicture()
{
    return QIcon::fromTheme(QStringLiteral("application-exit"), drawn([](QPainter &p) {
        p.setBrush(QColor(190, 130, 70));
        p.drawRect(QRectF(6, 3, 16, 26)); // the door
        p.setBrush(Qt::yellow);
        p.drawEllipse(QPointF(18, 16), 1.3, 1.3);
        p.setPen(QPen(QColor(230, 50, 40), 2.5));
        QPainterPath arrow;
        arrow.moveTo(20, 16);
        arrow.lineTo(30, 16);
        arrow.moveTo(26, 12);
        arrow.lineTo(30, 16);
        arrow.lineTo(26, 20);
        // Without this the yellow brush would fill the arrow's head.
        p.setBrush(Qt::NoBrush);
        p.drawPath(arrow);
    }));
}

namespace {

// Light blue arrows edged in dark grey: the edge reads on a light button, the blue on a dark
// one. Each arrow points right on the grid; `toStart` turns it, `bar` adds the end's bar.
QIcon pagePicture(const QString &themeName, bool toStart, bool bar)
{
    return QIcon::fromTheme(themeName, drawn([toStart, bar](QPainter &p) {
        // Mirrors x to 32 - x: a tip at 23 lands on 9, and the bar from 24 to 29 on 3 to 8.
        if (toStart)
            p.setTransform(QTransform(-1, 0, 0, 1, 32, 0));
        p.setBrush(QColor(70, 140, 235));
        QPainterPath arrow;
        // The arrow is 18 wide either way: 5 to 23 beside a bar, 9 to 27 alone.
        const double tip = bar ? 23 : 27;
        arrow.moveTo(tip - 18, 4);
        arrow.lineTo(tip, 16);
        arrow.lineTo(tip - 18, 28);
        arrow.closeSubpath();
        if (bar)
            arrow.addRect(QRectF(24, 4, 5, 24));
        p.drawPath(arrow);
    }));
}

}

QIcon FirstPagePicture() { return pagePicture(QStringLiteral("go-first"), true, true); }
QIcon PriorPagePicture() { return pagePicture(QStringLiteral("go-previous"), true, false); }
QIcon NextPagePicture() { return pagePicture(QStringLiteral("go-next"), false, false); }
QIcon LastPagePicture() { return pagePicture(QStringLiteral("go-last"), false, true); }
