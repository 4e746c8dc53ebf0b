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

// Whether an uncompressed bitmap holds every row its header announces. The reader fills
// the rows it finds and leaves the rest as the memory happened to be, which would print.
bool hasAllItsRows(const QByteArray &bitmap)
{
    const qsizetype kFileHeaderSize = 14;
    if (bitmap.size() < kFileHeaderSize + 16)
        return true; // too short for any header: the reader refuses it
    const auto *bytes = reinterpret_cast<const uchar *>(bitmap.constData());
    const quint32 pixelsAt = qFromLittleEndian<quint32>(bytes + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(bytes + kFileHeaderSize);
    qint64 width = 0, height = 0, bitsPerPixel = 0;
    if (infoSize == 12) { // the OS/2 header, never compressed
        width = qFromLittleEndian<quint16>(bytes + 18);
        height = qFromLittleEndian<quint16>(bytes + 20);
        bitsPerPixel = qFromLittleEndian<quint16>(bytes + 24);
    } else {
        if (bitmap.size() < kFileHeaderSize + 20)
            return true;
        const quint32 compression = qFromLittleEndian<quint32>(bytes + 30);
        const bool uncompressed = compression == 0 || compression == 3 || compression == 6; // RGB, bit fields, alpha bit fields
        if (!uncompressed)
            return true;
        width = qFromLittleEndian<qint32>(bytes + 18);
        height = qAbs(qint64(qFromLittleEndian<qint32>(bytes + 22))); // negative: rows top down
        bitsPerPixel = qFromLittleEndian<quint16>(bytes + 28);
    }
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    return qint64(pixelsAt) + rowBytes * height <= bitmap.size();
}

}

QImage LogoFromContent(const QByteArray &content)
{
    const QByteArray bitmap = hasGraphicHeader(content) ? content.mid(kGraphicHeaderSize) : content;
    QImage image;
    if (!bitmap.startsWith("BM") || !hasAllItsRows(bitmap) || !image.loadFromData(bitmap, "BMP"))
        return {};
    return image;
}
