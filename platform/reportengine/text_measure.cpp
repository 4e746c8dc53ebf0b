/*
 * Builds the QFont for a report font and measures text widths with it, caching the results. Page
 * layout and painting both take their fonts from qtFont, so a text is drawn in the font it was
 * measured in. Widths come from a fixed reference image rather than the target device, which keeps
 * the layout independent of it.
 */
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

// A text in a font, as the width cache knows it: by the values themselves, hashed as they
// are, rather than by a key text formatted from them at every measurement.
struct MeasuredText {
    QString family;
    double pointSize;
    bool bold;
    bool italic;
    QString text;
    bool operator==(const MeasuredText &) const = default;
};

// Must cover the fields that operator== compares, or equal keys could hash apart and miss the
// cache.
size_t qHash(const MeasuredText &key, size_t seed = 0)
{
    return qHashMulti(seed, key.family, key.pointSize, key.bold, key.italic, key.text);
}

const QImage &referenceDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // Qt wants dots per metre: 1200 / 0.0254 rounds to 47244.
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
    // Hinting would fit glyphs to the pixel grid and make widths depend on the device's
    // resolution.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

double textWidthMm(const QString &text, const Font &font)
{
    static QHash<MeasuredText, double> cache;
    const MeasuredText key{font.family, font.pointSize, font.bold, font.italic, text};
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    // The advance is in pixels of the reference image, so 600 pixels become 600 * 25.4 / 1200 =
    // 12.7 mm.
    const QFontMetricsF metrics(qtFont(font, font.pointSize), &referenceDevice());
    const double width = metrics.horizontalAdvance(text) * 25.4 / kReferenceDpi;
    // Bounds the memory by dropping everything at once; later calls simply measure again.
    if (cache.size() > 20000)
        cache.clear();
    cache.insert(key, width);
    return width;
}

}
