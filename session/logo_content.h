#pragma once

#include <QByteArray>
#include <QImage>

// The picture of a company's LOGOTIPO content: a Windows bitmap file image, possibly
// behind an 8-byte graphic header. A null image for anything else.
QImage LogoFromContent(const QByteArray &content);
