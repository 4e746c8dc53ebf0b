#pragma once

#include <QByteArray>
#include <QColor>

// A small company logo as a Windows bitmap file image.
QByteArray DemoLogoBitmap(QColor background, QColor mark);

// The same content behind the suite's 8-byte graphic header.
QByteArray WithGraphicHeader(const QByteArray &bitmap);
