#pragma once

#include <QList>
#include <QRectF>
#include <QString>

class QWidget;

// A text as a widget painted it: the characters drawn and the box they cover, in the
// widget's own coordinates.
struct DrawnText {
    QString text;
    QRectF box;
};

// Paints `widget` (without its children) as the screen would, keeping the texts drawn
// instead of pixels.
QList<DrawnText> DrawnTexts(QWidget &widget);
