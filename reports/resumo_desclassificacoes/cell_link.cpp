/*
 * Writes and reads the text keys that name count cells; the pattern in ParseCellLink must follow
 * any change to CellLinkKey.
 */
#include "resumo_desclassificacoes/cell_link.h"

#include <QRegularExpression>

QString CellLinkKey(const QString &lot, int slot) { return QStringLiteral("LOTE=%1;COLUNA=%2").arg(lot).arg(slot); }

QString TotalsCellLinkKey(int slot) { return CellLinkKey(QStringLiteral("TOTAL"), slot); }

std::optional<CellLink> ParseCellLink(const QString &key)
{
    static const QRegularExpression form(QStringLiteral("^LOTE=(TOTAL|-?\\d+);COLUNA=(\\d+)$"));
    const QRegularExpressionMatch match = form.match(key);
    if (!match.hasMatch())
        return std::nullopt;
    CellLink link;
    // For TOTAL the lot stays unset, which tells the totals row from a lot.
    if (match.captured(1) != u"TOTAL")
        link.lot = match.captured(1).toDouble();
    link.slot = match.captured(2).toInt();
    return link;
}
