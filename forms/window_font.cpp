#include "forms/window_font.h"

#include "reportengine/font_stand_ins.h"

QFont WindowFont(bool bold)
{
    reportengine::StandInForMissingFont(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}
