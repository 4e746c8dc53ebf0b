/*
 * Chooses a caption colour by the background's lightness, where exactly 0.5 counts as dark, and
 * writes it into the widget's palette as WindowText.
 */
#include "forms/window_colours.h"

#include <QWidget>

QColor CaptionColour(const QPalette &palette)
{
    const QColor navy(0, 0, 128);
    return palette.color(QPalette::Window).lightnessF() > 0.5 ? navy : palette.color(QPalette::Link);
}

void UseCaptionColour(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, CaptionColour(palette));
    widget->setPalette(palette);
}
