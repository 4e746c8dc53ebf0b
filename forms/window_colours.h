#pragma once

#include <QColor>
#include <QPalette>

// The framework's navy captions, where navy reads on the window's background; on a dark
// background, the palette's own link colour.
QColor CaptionColour(const QPalette &palette);

// Gives `widget` captions in CaptionColour.
void UseCaptionColour(QWidget *widget);
