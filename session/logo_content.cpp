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

}

QImage LogoFromContent(const QByteArray &content)
{
    const QByteArray bitmap = hasGraphicHeader(content) ? content.mid(kGraphicHeaderSize) : content;
    QImage image;
    if (!bitmap.startsWith("BM") || !image.loadFromData(bitmap, "BMP"))
        return {};
    return image;
}
