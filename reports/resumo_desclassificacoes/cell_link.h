#pragma once

#include <QString>
#include <optional>

// A count cell of the report as its link names it: the lot (its ID_LOTE_ABATE), none for
// the totals row, and the slot, whose number is that of its heading row (from 1).
struct CellLink {
    std::optional<double> lot;
    int slot = 0;
};

// "LOTE=41;COLUNA=3", "LOTE=TOTAL;COLUNA=3"; `lot` is the lot's ID_LOTE_ABATE as digits.
QString CellLinkKey(const QString &lot, int slot);
QString TotalsCellLinkKey(int slot);
// The cell a key names; nothing for a key of any other form.
std::optional<CellLink> ParseCellLink(const QString &key);
