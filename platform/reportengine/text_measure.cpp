#include "reportengine/text_measure.h"

#include "reportengine/font_stand_ins.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

namespace reportengine {
namespace {

constexpr int kReferenceDpi = 1200;

void substituteMissingFonts()
{
    StandInForMissingFont(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    StandInForMissingFont(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
}

const QImage &referenceDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(kReferenceDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

}

QFont qtFont(const Font &font, double pointSize)
{
    substituteMissingFonts();
    QFont f(font.family);
    f.setPointSizeF(pointSize);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

double textWidthMm(const QString &text, const Font &font)
{
    static QHash<QString, double> cache;
    const QString key = QStringLiteral("%1|%2|%3|%4|%5").arg(font.family).arg(font.pointSize).arg(font.bold).arg(font.italic).arg(text);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    const QFontMetricsF metrics(qtFont(font, font.pointSize), &referenceDevice());
    const double width = metrics.horizontalAdvance(text) * 25.4 / kReferenceDpi;
    if (cache.size() > 20000)
        cache.clear();
    cache.insert(key, width);
    return width;
}

}
