#include "forms/window_font.h"

#include <QFontDatabase>
#include <QStringList>

QFont WindowFont(bool bold)
{
    static const bool substituted = [] {
        if (!QFontDatabase::families().contains(QStringLiteral("MS Sans Serif")))
            QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    Q_UNUSED(substituted);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}
