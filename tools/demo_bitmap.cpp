/*
 * Draws a small logo as BMP bytes in memory, and can put an 8-byte little-endian header in front
 * of those bytes.
 */
#include "tools/demo_bitmap.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

QByteArray DemoLogoBitmap(QColor background, QColor mark)
{
    QImage image(180, 64, QImage::Format_RGB32);
    image.fill(background);
    // A bold "K" of three strokes and a bar under it.
    for (int y = 8; y < 52; ++y) {
        for (int x = 0; x < 8; ++x) {
            image.setPixelColor(20 + x, y, mark);
            // The arms meet at row 30: x starts at 52 on row 8, 30 on row 30 and 51 on row 51.
            const int diagonal = 30 + std::abs(y - 30);
            image.setPixelColor(diagonal + x, y, mark);
        }
    }
    for (int y = 54; y < 58; ++y)
        for (int x = 20; x < 160; ++x)
            image.setPixelColor(x, y, mark);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QByteArray WithGraphicHeader(const QByteArray &bitmap)
{
    QByteArray header(8, '\0');
    auto *bytes = reinterpret_cast<uchar *>(header.data());
    qToLittleEndian<quint16>(1, bytes);
    qToLittleEndian<quint16>(0x0100, bytes + 2);
    // The length counts the bitmap alone, without these 8 bytes.
    qToLittleEndian<quint32>(static_cast<quint32>(bitmap.size()), bytes + 4);
    return header + bitmap;
}
