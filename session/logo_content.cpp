#include "session/logo_content.h"

#include <QtEndian>

namespace {

const int kGraphicHeaderSize = 8;

// The header: count 1, type 0x0100, then the size of what follows it.
bool hasGraphicHeader(const QByteArray &content)
{
    if (content.size() < kGraphicHeaderSize)
        return false;
    const auto *bytes = reinterpret_cast<const uchar *>(content.constData());
    return qFromLittleEndian<quint16>(bytes) == 1 && qFromLittleEndian<quint16>(bytes + 2) == 0x0100
           && qFromLittleEndian<quint32>(bytes + 4) == static_cast<quint32>(content.size() - kGraphicHeaderSize);
}

// Whether a bitmap's headers are of a known kind and whole, and an uncompressed one holds
// every row its header announces. The reader takes odd headers and short data, and leaves
// what it could not read as the memory happened to be, which would print.
bool isWholeBitmap(const QByteArray &bitmap)
{
    const qsizetype kFileHeaderSize = 14;
    static const QList<quint32> knownInfoSizes{12, 40, 52, 56, 64, 108, 124};
    if (bitmap.size() < kFileHeaderSize + 4)
        return false;
    const auto *bytes = reinterpret_cast<const uchar *>(bitmap.constData());
    const quint32 pixelsAt = qFromLittleEndian<quint32>(bytes + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(bytes + kFileHeaderSize);
    if (!knownInfoSizes.contains(infoSize) || kFileHeaderSize + qsizetype(infoSize) > bitmap.size())
        return false;
    qint64 width = 0, height = 0, bitsPerPixel = 0;
    if (infoSize == 12) { // the OS/2 header, never compressed
        width = qFromLittleEndian<quint16>(bytes + 18);
        height = qFromLittleEndian<quint16>(bytes + 20);
        bitsPerPixel = qFromLittleEndian<quint16>(bytes + 24);
    } else {
        const quint32 compression = qFromLittleEndian<quint32>(bytes + 30);
        const bool uncompressed = compression == 0 || compression == 3 || compression == 6; // RGB, bit fields, alpha bit fields
        if (!uncompressed)
            return true;
        width = qFromLittleEndian<qint32>(bytes + 18);
        height = qAbs(qint64(qFromLittleEndian<qint32>(bytes + 22))); // negative: rows top down
        bitsPerPixel = qFromLittleEndian<quint16>(bytes + 28);
    }
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4; // at most about 2^45
    const qint64 pixelBytes = bitmap.size() - qint64(pixelsAt);
    return height == 0 || rowBytes <= 0 || (pixelBytes >= 0 && rowBytes <= pixelBytes / height); // no product to overflow
}

}

QImage LogoFromContent(const QByteArray &content)
{
    const QByteArray bitmap = hasGraphicHeader(content) ? content.mid(kGraphicHeaderSize) : content;
    QImage image;
    if (!bitmap.startsWith("BM") || !isWholeBitmap(bitmap) || !image.loadFromData(bitmap, "BMP"))
        return {};
    return image;
}
