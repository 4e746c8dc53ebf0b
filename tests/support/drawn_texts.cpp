/*
 * Renders a widget into a paint device that draws nothing and remembers its texts. TextRecorder
 * answers Qt's size and resolution queries from the widget, while its TextRecordingEngine drops
 * shapes and pixmaps and stores each text with its box in device pixels. DrawnTexts then divides
 * those boxes by the pixel ratio to return to widget coordinates.
 */
#include "support/drawn_texts.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QWidget>

namespace {

class TextRecordingEngine : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating missing ones, which could turn text into
    // paths or pixmaps that the empty overrides drop.
    TextRecordingEngine() : QPaintEngine(AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath &) override {}

    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        // The point given is on the baseline, so the box starts one ascent above it: baseline 20,
        // ascent 12 and descent 4 cover y 8 to 24.
        const QRectF box(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        texts << DrawnText{item.text(), painter()->deviceTransform().mapRect(box)};
    }

    QList<DrawnText> texts;
};

// Reports the widget's own size and pixel ratio, so text is laid out as on its screen.
class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(const QWidget &widget) : widget_(widget) {}

    QPaintEngine *paintEngine() const override { return &engine; }
    // Mutable because paintEngine() is const but has to hand out a pointer the painter can write
    // through.
    mutable TextRecordingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmDevicePixelRatio:
            return qRound(widget_.devicePixelRatioF());
        case PdmDevicePixelRatioScaled:
            // Carries the fraction that the rounded ratio above loses: 1.5 is reported there as 2.
            return qRound(widget_.devicePixelRatioF() * devicePixelRatioFScale());
        case PdmWidth:
            return widget_.width();
        case PdmHeight:
            return widget_.height();
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmWidthMM:
            return widget_.widthMM();
        case PdmHeightMM:
            return widget_.heightMM();
        case PdmDpiX:
            return widget_.logicalDpiX();
        case PdmDpiY:
            return widget_.logicalDpiY();
        case PdmPhysicalDpiX:
            return widget_.physicalDpiX();
        case PdmPhysicalDpiY:
            return widget_.physicalDpiY();
        }
        return 0;
    }

private:
    const QWidget &widget_;
};

}

QList<DrawnText> DrawnTexts(QWidget &widget)
{
    TextRecorder recorder(widget);
    widget.render(&recorder, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // The device transform scales to the screen's pixels.
    const double ratio = widget.devicePixelRatioF();
    QList<DrawnText> texts = recorder.engine.texts;
    // At ratio 2, a box at (20, 40) of 60 x 24 becomes one at (10, 20) of 30 x 12.
    for (DrawnText &drawn : texts)
        drawn.box = QRectF(drawn.box.topLeft() / ratio, drawn.box.size() / ratio);
    return texts;
}
